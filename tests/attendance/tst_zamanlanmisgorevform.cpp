// The scheduled-tasks screen offscreen, with its clock set by the test: a report saved in the
// dialog is mailed once from its sending time on, a refusing server leaves it due and reported
// and a later pass sends it once, a report without recipients does not come back every 10
// seconds, the fixed and periodic transfers through the main window's hook, the settings saved
// and discarded, the test mail, and the timer.
#include "attendance/OtoRaporKayitUnit.h"
#include "attendance/ZamanlanmisGorevUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/php/PhpRunner.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ZamanlanmisGorev;

namespace {

const QDate Bugun(2026, 3, 10);
const QString Parola = QStringLiteral("Gizli-7");

QDateTime an(const QString &saat, int gun = 0)
{
    return QDateTime(Bugun.addDays(gun), QTime::fromString(saat, QStringLiteral("HH:mm:ss")));
}

// The script writes whose report it is, and a progress line that stays out of the mail.
const QByteArray Betik = "<?php\n/*\n[Rapor]\nBaslik=Günlük Rapor\nRaporNo=3\n*/\n"
                         "echo '<?---40---';\n"
                         "echo '<html><body><p>userid=' . $_SERVER['userid'] . ' ' . $_SERVER['baslangic'] . "
                         "'</p></body></html>';\n";

} // namespace

class tst_ZamanlanmisGorevForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    std::unique_ptr<TestDatabase> m_db;
    SmtpTestServer::Certificate m_sertifika;
    std::unique_ptr<SmtpTestServer> m_smtp;
    std::unique_ptr<TZamanlanmisGorevForm> m_form;
    QList<Mesaj::Istek> m_mesajlar;
    QDateTime m_saat;
    // The dialog's answer: sets it up and says whether "Kaydet" closed it.
    std::function<bool(TOtoRaporKayitForm &)> m_kayit;

    QString ini() const { return m_program.filePath(QStringLiteral("Dosyalar/OtoMail.ini")); }

    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
    }

    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s); }

    // A pass at that moment; answers whether it started a mailing (and waits for its end).
    bool adim(const QString &saat, int gun = 0)
    {
        m_saat = an(saat, gun);
        QSignalSpy basladi(m_form->GonderimRunner, &BackgroundRunner::started);
        QSignalSpy bitti(m_form.get(), &TZamanlanmisGorevForm::gonderimBitti);
        m_form->AdimCalistir();
        if (basladi.isEmpty())
            return false;
        return bitti.count() > 0 || bitti.wait(60000);
    }

    QStringList log() const { return m_form->GorevLogu->lines(); }

    QStringList alicilar()
    {
        QStringList l;
        for (const QJsonObject &i : m_smtp->messages())
            l << i[QStringLiteral("rcpt_tos")].toArray().first().toString();
        return l;
    }

    void mailAyarlari(const QString &parola)
    {
        m_form->ZamanlanmisRaporBox->setChecked(true);
        m_form->SunucuEdit->setText(QStringLiteral("127.0.0.1"));
        m_form->PortEdit->setText(QString::number(m_smtp->port()));
        m_form->KullaniciEdit->setText(QStringLiteral("rapor"));
        m_form->ParolaEdit->setText(parola);
        m_form->KimdenEdit->setText(QStringLiteral("rapor@firma.com.tr"));
        m_form->SSLBox->setChecked(true);
    }

    // A fresh screen over the file as it is, its state taken at `saat`.
    void yeniForm(const QString &saat = QStringLiteral("09:00:00"))
    {
        m_form.reset();
        m_form = std::make_unique<TZamanlanmisGorevForm>(nullptr, m_db->connectionName());
        m_saat = an(saat);
        m_form->simdi = [this] { return m_saat; };
        m_form->DurumuKur();
    }

    // A new scheduled report saved through the navigator's Ekle and the dialog.
    void raporEkle(const QString &saat, const QList<int> &kullanicilar)
    {
        m_form->show();
        m_kayit = [&](TOtoRaporKayitForm &f) {
            f.RaporAdiEdit->setCurrentIndex(f.RaporAdiEdit->findText(QStringLiteral("Günlük Rapor")));
            f.SaatEdit->setTime(QTime::fromString(saat, QStringLiteral("HH:mm")));
            f.TarihBaslaEdit->setValue(1);
            f.TarihBitisEdit->setValue(1);
            for (int id : kullanicilar)
                f.setIsaretli(id, true);
            return true;
        };
        m_form->OtoRaporNavigator->dugme(DatasetNavigator::Ekle)->click();
        m_form->hide();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Gunluk.php")), Betik));
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Aylik.php")),
                         "<?php\n/*\n[Rapor]\nBaslik=Aylık Özet\n*/\necho 'aylık';\n"));
        QVERIFY(QDir().mkpath(m_program.filePath(QStringLiteral("Dosyalar"))));
        ProgramFolder::setPath(m_program.path());
        PhpRunner::instance().start(m_program.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        sql("insert into kullanicilar (id, Adi, MailAdres) values (21, 'zeynep', 'zeynep@firma.com.tr'), "
            "(22, 'ahmet', 'ahmet@firma.com.tr'), (23, 'bora', '')");
        QString hata;
        QVERIFY2(SmtpTestServer::makeCertificate(m_program.path(), &m_sertifika, &hata), qPrintable(hata));
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        TZamanlanmisGorevForm::kayitDuzenle = [this](TOtoRaporKayitForm &f) { return m_kayit && m_kayit(f); };
    }

    void cleanupTestCase()
    {
        m_form.reset();
        TZamanlanmisGorevForm::kayitDuzenle = nullptr;
        TZamanlanmisGorevForm::transferBaslatici = nullptr;
        Mesaj::setInterceptor(nullptr);
    }

    void init()
    {
        sql("delete from zamanlanmis_raporlar");
        QFile::remove(ini());
        // The certificate of the test server is trusted through the file's own key.
        QVERIFY(dosyaYaz(ini(), QStringLiteral("[Mail]\r\nSMTP_CAFile=%1\r\n").arg(m_sertifika.certFile).toUtf8()));
        m_smtp =
            std::make_unique<SmtpTestServer>(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"), Parola);
        QVERIFY2(m_smtp->isRunning(), qPrintable(m_smtp->error()));
        m_mesajlar.clear();
        m_kayit = nullptr;
        TZamanlanmisGorevForm::transferBaslatici = nullptr;
        yeniForm();
    }

    void raporGunu_data()
    {
        QTest::addColumn<QString>("gonderimSaati");
        QTest::addColumn<QString>("once");  // a pass that sends nothing
        QTest::addColumn<QString>("sonra"); // the first pass that sends
        QTest::newRow("saved at 09:00, due at 10:00") << "10:00"
                                                      << "09:59:59"
                                                      << "10:00:00";
        QTest::newRow("saved at 09:00, due at 08:00: the next pass") << "08:00" << QString() << "09:00:10";
    }

    // A report saved at 09:00 is due today from its sending time: it goes once to each recipient
    // with an address, is recorded as sent today, and later passes send nothing more.
    void raporGunu()
    {
        QFETCH(QString, gonderimSaati);
        QFETCH(QString, once);
        QFETCH(QString, sonra);
        mailAyarlari(Parola);
        raporEkle(gonderimSaati, {21, 22, 23});
        QCOMPARE(satirlar("select RaporAdi, RaporDosyaAdi, RaporNo, GonderimSaati, GonderimTarihi, Kullanicilar "
                          "from zamanlanmis_raporlar"),
                 QStringList{QStringLiteral("Günlük Rapor Gunluk 3 %1:00 2026-03-09 21;22;23").arg(gonderimSaati)});
        if (!once.isEmpty())
            QVERIFY(!adim(once));
        QVERIFY(adim(sonra));
        QVERIFY(m_smtp->waitForMessages(2));
        QCOMPARE(alicilar(), (QStringList{"ahmet@firma.com.tr", "zeynep@firma.com.tr"}));
        const QJsonObject ileti = m_smtp->messages().first();
        QCOMPARE(ileti[QStringLiteral("subject")].toString(), QStringLiteral("Tessaro Rapor : [Günlük Rapor]"));
        QCOMPARE(ileti[QStringLiteral("parts")].toArray()[1][QStringLiteral("text")].toString().trimmed(),
                 QStringLiteral("<html><body><p>userid=22 2026-03-09</p></body></html>"));
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-10"});
        QVERIFY2(log().last().endsWith(QStringLiteral("Rapor gönderildi: Günlük Rapor (2 alıcı)")),
                 qPrintable(log().last()));
        QVERIFY(m_mesajlar.isEmpty());

        QVERIFY(!adim("10:00:10"));
        QVERIFY(!adim("23:59:50"));
        QVERIFY(!m_smtp->waitForMessages(3, 300));
        // The next day it is due again.
        QVERIFY(adim(sonra, 1));
        QVERIFY(m_smtp->waitForMessages(4));
    }

    // A server that refuses the login: the report stays due and the failure is in the log; it is
    // not tried again every 10 seconds; once the settings are right a later pass sends it, once.
    void reddedenSunucu()
    {
        mailAyarlari(QStringLiteral("yanlis"));
        raporEkle(QStringLiteral("10:00"), {21, 22});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("gönderilemedi")));
        QVERIFY(adim("10:00:00"));
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-09"});
        const QStringList l = log().mid(log().size() - 2);
        QVERIFY2(l[0].endsWith(QStringLiteral("Rapor gönderilemedi: Günlük Rapor. Yeniden denenecek: 10:05.")),
                 qPrintable(l[0]));
        QVERIFY2(l[1].contains(QStringLiteral("kullanıcı adını ya da parolayı kabul etmedi")), qPrintable(l[1]));
        QVERIFY(!l.join(QString()).contains(QStringLiteral("yanlis")));
        QVERIFY(m_mesajlar.isEmpty()); // reported in the log, no box from the timer

        QVERIFY(!adim("10:00:10"));
        QVERIFY(!adim("10:04:59"));
        m_form->ParolaEdit->setText(Parola);
        QVERIFY(adim("10:05:00"));
        QVERIFY(m_smtp->waitForMessages(2));
        QCOMPARE(alicilar(), (QStringList{"ahmet@firma.com.tr", "zeynep@firma.com.tr"}));
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-10"});
        QVERIFY(!adim("10:05:10"));
        QVERIFY(!m_smtp->waitForMessages(3, 300));
        QVERIFY(m_form->raporDenemeleri().isEmpty());
    }

    // Nobody to send to: reported once, tried again only after the wait, never recorded as sent.
    void aliciYok()
    {
        mailAyarlari(Parola);
        raporEkle(QStringLiteral("10:00"), {23});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("posta adresi olan")));
        QVERIFY(adim("10:00:00"));
        const int satir = int(log().size());
        for (const char *saat : {"10:00:10", "10:00:20", "10:03:00"})
            QVERIFY(!adim(QString::fromLatin1(saat)));
        QCOMPARE(log().size(), satir);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("posta adresi olan")));
        QVERIFY(adim("10:05:00"));
        QVERIFY2(log().at(log().size() - 2).endsWith(QStringLiteral("Yeniden denenecek: 10:15.")),
                 qPrintable(log().join('\n')));
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-09"});
    }

    // Two fixed times due together start one transfer with the screen's parameter; both are done
    // for today in the file; nothing new starts while it is pending; its end is noted; the period
    // (0 does nothing) starts the next one; a busy program is asked again at the next pass.
    void transferler()
    {
        IniFile(ini()).writeString(QStringLiteral("Transfer"), QStringLiteral("Tarih1"), QStringLiteral("09.03.2026"));
        IniFile(ini()).writeString(QStringLiteral("Transfer"), QStringLiteral("Tarih2"), QStringLiteral("09.03.2026"));
        yeniForm(QStringLiteral("07:00:00"));
        QStringList parametreler;
        std::function<void()> bitti;
        TransferBaslangici cevap = TransferBaslangici::Basladi;
        TZamanlanmisGorevForm::transferBaslatici = [&](const QString &p, std::function<void()> b, QString *neden) {
            parametreler << p;
            bitti = std::move(b);
            *neden = QStringLiteral("cihaz türü 3");
            return cevap;
        };
        m_form->ZamanlanmisTransferBox->setChecked(true);
        m_form->OtoParametreEdit->setText(QStringLiteral("/oto"));
        m_form->ZamanEdit1->setTime(QTime(8, 0));
        m_form->ZamanEdit2->setTime(QTime(8, 5));
        m_form->AktarimPeriyotBox->setChecked(true);
        m_form->PeriyotEdit->setValue(0);

        cevap = TransferBaslangici::Mesgul;
        QVERIFY(!adim("09:00:00"));
        QCOMPARE(parametreler.size(), 1);
        cevap = TransferBaslangici::Basladi;
        adim("09:00:10");
        QCOMPARE(parametreler, (QStringList{"/oto", "/oto"}));
        QVERIFY(m_form->transferDurumu().transferBekleniyor);
        QCOMPARE(IniFile(ini()).readString("Transfer", "Tarih1"), QStringLiteral("10.03.2026"));
        QCOMPARE(IniFile(ini()).readString("Transfer", "Tarih2"), QStringLiteral("10.03.2026"));
        QVERIFY(log().last().endsWith(QStringLiteral("Zamanlanmış veri transferi başladı.")));
        adim("09:30:00");
        QCOMPARE(parametreler.size(), 2);

        m_saat = an("09:31:00");
        bitti();
        QVERIFY(!m_form->transferDurumu().transferBekleniyor);
        QCOMPARE(m_form->transferDurumu().sonTransferZamani, an("09:31:00"));
        QVERIFY(log().last().endsWith(QStringLiteral("Zamanlanmış veri transferi bitti.")));
        adim("12:00:00"); // period 0
        QCOMPARE(parametreler.size(), 2);
        m_form->PeriyotEdit->setValue(30);
        adim("10:01:00");
        QCOMPARE(parametreler.size(), 2);
        adim("10:01:01");
        QCOMPARE(parametreler.size(), 3);
        QVERIFY(log().last().endsWith(QStringLiteral("başladı (periyodik).")));

        // An end that comes before the start has answered leaves nothing pending.
        TZamanlanmisGorevForm::transferBaslatici = [&](const QString &, std::function<void()> b, QString *) {
            b();
            return TransferBaslangici::Basladi;
        };
        bitti();
        adim("11:00:00");
        QVERIFY(!m_form->transferDurumu().transferBekleniyor);

        // Not possible: said in the log, and not asked again before the period has passed.
        TZamanlanmisGorevForm::transferBaslatici = [&](const QString &p, std::function<void()>, QString *neden) {
            parametreler << p;
            *neden = QStringLiteral("cihaz türü 3");
            return TransferBaslangici::Yapilamadi;
        };
        QTest::ignoreMessage(QtWarningMsg, "Zamanlanmış veri transferi başlatılamadı: cihaz türü 3");
        adim("11:30:01");
        QCOMPARE(parametreler.size(), 4);
        QVERIFY(log().last().endsWith(QStringLiteral("başlatılamadı: cihaz türü 3")));
        adim("11:40:00");
        QCOMPARE(parametreler.size(), 4);

        m_form->ZamanlanmisTransferBox->setChecked(false);
        adim("23:00:00");
        QCOMPARE(parametreler.size(), 4);
    }

    // The screen shows the file; "Kapat" and Escape discard what was typed; "Kaydet ve Kapat"
    // writes it and makes the times that never ran due today.
    void ayarlar()
    {
        QVERIFY(dosyaYaz(ini(), "[Mail]\r\nOtoRapor=1\r\nSMTP_Server=posta.firma.com.tr\r\nSMTP_Port=abc\r\n"
                                "Kimden=rapor@firma.com.tr\r\n[Transfer]\r\nOtoTransfer=-1\r\nPeriyot=15\r\n"
                                "Parametre=/oto\r\nZaman1=07:45\r\nTarih1=10.03.2026\r\n"));
        yeniForm();
        QVERIFY(m_form->ZamanlanmisRaporBox->isChecked());
        QCOMPARE(m_form->SunucuEdit->text(), QStringLiteral("posta.firma.com.tr"));
        QCOMPARE(m_form->PortEdit->text(), QStringLiteral("abc"));
        QVERIFY(m_form->ZamanlanmisTransferBox->isChecked());
        QCOMPARE(m_form->PeriyotEdit->value(), 15);
        QCOMPARE(m_form->ZamanEdit1->time(), QTime(7, 45));
        QCOMPARE(m_form->ZamanEdit2->time(), QTime(0, 0));
        QCOMPARE(m_form->transferDurumu().sonAktarimTarihleri[1], Bugun); // never written: waits for tomorrow

        for (const bool escape : {false, true}) {
            m_form->show();
            m_form->SunucuEdit->setText(QStringLiteral("baska"));
            m_form->ZamanEdit1->setTime(QTime(9, 0));
            if (escape)
                QTest::keyClick(m_form.get(), Qt::Key_Escape);
            else
                m_form->KapatButon->click();
            QVERIFY(!m_form->isVisible());
            QCOMPARE(m_form->SunucuEdit->text(), QStringLiteral("posta.firma.com.tr"));
            QCOMPARE(m_form->ZamanEdit1->time(), QTime(7, 45));
        }

        m_form->show();
        m_form->ParolaEdit->setText(QStringLiteral("yeni-parola"));
        m_form->ZamanEdit2->setTime(QTime(12, 30));
        m_form->SSLBox->setChecked(true);
        m_form->KaydetButon->click();
        QVERIFY(!m_form->isVisible());
        const IniFile f(ini());
        QCOMPARE(f.readString("Mail", "SMTP_Password"), QStringLiteral("yeni-parola"));
        QCOMPARE(f.readString("Mail", "SSL_Durum"), QStringLiteral("1"));
        QCOMPARE(f.readString("Mail", "SMTP_Port"), QStringLiteral("abc"));
        QCOMPARE(f.readString("Transfer", "Zaman2"), QStringLiteral("12:30"));
        QCOMPARE(f.readString("Transfer", "OtoTransfer"), QStringLiteral("-1"));
        QCOMPARE(f.readString("Transfer", "Tarih1"), QStringLiteral("10.03.2026"));
        QCOMPARE(f.readString("Transfer", "Tarih2"), QStringLiteral("09.03.2026"));
        QCOMPARE(m_form->transferDurumu().sonAktarimTarihleri[1], Bugun.addDays(-1));
    }

    // The dialog: the scripts and users listed at every show; "Kaydet" refused without a report
    // or with a period that starts after its end; İptal drops a new row; an edit shows the row
    // and keeps its sending day.
    void kayitDialogu()
    {
        m_form->show();
        TOtoRaporKayitForm &d = *m_form->OtoRaporKayitForm;
        QCOMPARE(d.RaporAdiEdit->count(), 2);
        QCOMPARE(d.RaporAdiEdit->itemText(0), QStringLiteral("Aylık Özet"));
        QVERIFY(d.KullaniciBox->count() >= 3);

        m_kayit = [&](TOtoRaporKayitForm &f) {
            f.show();
            f.KaydetButon->click();
            const bool bos = f.isVisible() && f.result() != QDialog::Accepted;
            f.RaporAdiEdit->setCurrentIndex(1);
            f.TarihBaslaEdit->setValue(1);
            f.TarihBitisEdit->setValue(3);
            f.KaydetButon->click();
            const bool ters = f.isVisible();
            f.hide();
            return !(bos && ters);
        };
        m_form->OtoRaporNavigator->dugme(DatasetNavigator::Ekle)->click();
        QCOMPARE(m_mesajlar.size(), 2);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Lütfen gönderilecek raporu seçiniz."));
        QVERIFY(m_mesajlar[1].metin.contains(QStringLiteral("başlangıç günü")));
        QCOMPARE(m_form->OtoRaporTable->recordCount(), 0);
        QCOMPARE(satirlar("select count(*) from zamanlanmis_raporlar"), QStringList{"0"});

        raporEkle(QStringLiteral("10:00"), {22});
        m_form->show();
        sql("update zamanlanmis_raporlar set GonderimTarihi='2026-03-10'");
        m_form->OtoRaporNavigator->yenile();
        OtoRaporKaydi gosterilen;
        m_kayit = [&](TOtoRaporKayitForm &f) {
            gosterilen = f.Kayit();
            f.RaporAdiEdit->setCurrentIndex(0);
            f.SaatEdit->setTime(QTime(18, 15));
            f.setIsaretli(22, false);
            return true;
        };
        m_form->OtoRaporNavigator->dugme(DatasetNavigator::Duzenle)->click();
        QCOMPARE(gosterilen.raporAdi, QStringLiteral("Günlük Rapor"));
        QCOMPARE(gosterilen.saat, QTime(10, 0));
        QCOMPARE(gosterilen.kullanicilar, QStringLiteral("22"));
        QCOMPARE(satirlar("select RaporAdi, RaporDosyaAdi, GonderimSaati, GonderimTarihi, Kullanicilar "
                          "from zamanlanmis_raporlar"),
                 QStringList{"Aylık Özet Aylik 18:15:00 2026-03-10 Tümü"});
        m_form->hide();
    }

    // "Test Maili Gönder" clicked: the current report to its recipients with the screen's
    // settings, not saved; the table keeps its sending day.
    void testMaili()
    {
        mailAyarlari(Parola);
        raporEkle(QStringLiteral("18:00"), {21});
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QSignalSpy bitti(m_form.get(), &TZamanlanmisGorevForm::gonderimBitti);
        QTest::mouseClick(m_form->TestMailButon, Qt::LeftButton);
        QVERIFY(bitti.wait(60000));
        QVERIFY(m_smtp->waitForMessages(1));
        QCOMPARE(alicilar(), QStringList{"zeynep@firma.com.tr"});
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-09"});
        QVERIFY2(log().last().endsWith(QStringLiteral("Test maili gönderildi: Günlük Rapor (1 alıcı)")),
                 qPrintable(log().join(u'\n')));
        QCOMPARE(m_form->TestMailButon->text(), QStringLiteral("Test Maili Gönder"));
        QVERIFY(!IniFile(ini()).valueExists(QStringLiteral("Mail"), QStringLiteral("SMTP_Server")));
        m_form->hide();
    }

    // While the test mail goes, the button is "İptal" and a second click stops it: here a server
    // that takes the connection and never answers.
    void testMailiDurdurulur()
    {
        QTcpServer sessiz;
        QVERIFY(sessiz.listen(QHostAddress::LocalHost));
        mailAyarlari(Parola);
        m_form->SSLBox->setChecked(false);
        m_form->PortEdit->setText(QString::number(sessiz.serverPort()));
        raporEkle(QStringLiteral("18:00"), {21});
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QSignalSpy bitti(m_form.get(), &TZamanlanmisGorevForm::gonderimBitti);
        QTest::mouseClick(m_form->TestMailButon, Qt::LeftButton);
        QVERIFY(m_form->GonderimRunner->isRunning());
        QCOMPARE(m_form->TestMailButon->text(), QStringLiteral("İptal"));
        QVERIFY(sessiz.waitForNewConnection(30000)); // the mailer waits for the server's greeting
        QTest::mouseClick(m_form->TestMailButon, Qt::LeftButton);
        QVERIFY(bitti.wait(10000));
        QVERIFY2(log().last().endsWith(QStringLiteral("Test maili gönderimi durduruldu: Günlük Rapor")),
                 qPrintable(log().join(u'\n')));
        QCOMPARE(m_form->TestMailButon->text(), QStringLiteral("Test Maili Gönder"));
        QCOMPARE(satirlar("select GonderimTarihi from zamanlanmis_raporlar"), QStringList{"2026-03-09"});
        m_form->hide();
    }

    // The timer runs while the screen is hidden, one pass every tenth tick; showing the screen
    // stops it and closing starts it again. A database error is shown once and leaves the
    // timer off until the screen is next closed.
    void zamanlayici()
    {
        int gecis = 0;
        TZamanlanmisGorevForm::transferBaslatici = [&](const QString &, std::function<void()>, QString *) {
            ++gecis;
            return TransferBaslangici::Mesgul; // due again at every pass
        };
        m_form->ZamanlanmisTransferBox->setChecked(true);
        m_form->ZamanEdit1->setTime(QTime(8, 0));
        m_saat = an("09:00:00", 1);
        m_form->ZamanlayiciAc();
        QVERIFY(m_form->Timer1->isActive());
        for (int i = 0; i < 19; ++i)
            m_form->Timer1Timer();
        QCOMPARE(gecis, 1);
        m_form->Timer1Timer();
        QCOMPARE(gecis, 2);

        m_form->show();
        QVERIFY(!m_form->Timer1->isActive());
        m_form->ZamanlayiciAc(); // the main window activated behind the screen
        QVERIFY(!m_form->Timer1->isActive());
        m_form->KapatButon->click();
        QVERIFY(m_form->Timer1->isActive());

        m_form->ZamanlanmisRaporBox->setChecked(true);
        sql("rename table zamanlanmis_raporlar to zr_yedek");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        m_form->AdimCalistir();
        sql("rename table zr_yedek to zamanlanmis_raporlar");
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY(!m_form->Timer1->isActive());
        m_form->ZamanlayiciAc();
        QVERIFY(!m_form->Timer1->isActive());
        m_form->AdimCalistir(); // the transfers still run; the reports wait
        QCOMPARE(m_mesajlar.size(), 1);
        m_form->show();
        m_form->KapatButon->click();
        QVERIFY(m_form->Timer1->isActive());
        m_form->Timer1->stop();
    }

    // The screen and its dialog as a clerk sees them.
    void ekranGoruntusu()
    {
        IniFile(ini()).writeString(QStringLiteral("Transfer"), QStringLiteral("Zaman1"), QStringLiteral("08:00"));
        IniFile(ini()).writeString(QStringLiteral("Transfer"), QStringLiteral("Zaman2"), QStringLiteral("13:30"));
        yeniForm();
        mailAyarlari(QStringLiteral("yanlis"));
        m_form->ZamanlanmisTransferBox->setChecked(true);
        m_form->OtoParametreEdit->setText(QStringLiteral("/oto"));
        raporEkle(QStringLiteral("08:30"), {21, 22});
        raporEkle(QStringLiteral("17:45"), {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("gönderilemedi")));
        QVERIFY(adim("09:00:00"));
        m_form->show();
        // The parameter explained beside it: "/oto" for an unattended office, what empty does.
        QVERIFY(m_form->OtoParametreIpucu->isVisible());
        const QString ipucu =
            QTextDocumentFragment::fromHtml(m_form->OtoParametreIpucu->text()).toPlainText().remove(QChar(0x2060));
        for (const char *s :
             {"/oto: Rosterlink", "kendiliğinden kapanır", "/oto yazın", "Boş: Rosterlink açılır", "Bilgileri Aktar"})
            QVERIFY2(ipucu.contains(QString::fromUtf8(s)), qPrintable(ipucu));
        QVERIFY(!saveScreenshot(m_form.get()).isEmpty());
        m_form->OtoRaporKayitForm->Goster(ZamanlanmisGorevDeposu::KayitOku(*m_form->OtoRaporTable, 0));
        QVERIFY(!saveScreenshot(m_form->OtoRaporKayitForm).isEmpty());
        m_form->OtoRaporKayitForm->hide();
        m_form->hide();
    }
};

QTEST_MAIN(tst_ZamanlanmisGorevForm)
#include "tst_zamanlanmisgorevform.moc"
