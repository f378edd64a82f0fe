/*
 * Builds a read-only grid and its tick menu in the constructor but binds no data until the window
 * is first shown. showEvent queues CihazKontrolGoster once; that runs the `baglan` hook, builds
 * the union SQL through CihazKontrolDeposu, opens the model, binds it to the grid and emits hazir.
 * A click on the Seç column toggles that row, and the menu sets every row, both through
 * CihazKontrolDeposu. After either change, yenile reads the list again and restores the row
 * position.
 */
#include "terminals/CihazKontrolUnit.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazKontrolDeposu.h"
#include "terminals/CihazPersonelOrtak.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TCihazKontrolForm::TCihazKontrolForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("CihazKontrolForm"));
    setWindowTitle(QStringLiteral("Cihaz Personel İşlemleri"));
    CihazGrid = Adli(new DataGrid(this), "CihazGrid");
    // The menu hands over a Secim; secimYaz takes it as an int and casts it back.
    const SecimMenusu menu = SecimMenusuKur(this, CihazGrid, [this](CihazDeposu::Secim s) { secimYaz(int(s)); });
    PopupMenu = menu.PopupMenu;
    TumunuSecItem = menu.TumunuSecItem;
    TumunuKaldirItem = menu.TumunuKaldirItem;
    DigerleriniSecItem = menu.DigerleriniSecItem;

    // The model exists before any connection; CihazKontrolGoster sets its connection name again,
    // so a `baglantiAdi` changed after construction is the one used.
    m_cihazlar = new DatasetModel(QStringLiteral("CihazTable"), baglantiAdi, QString(), 0, this);
    m_cihazlar->setReadOnly(true);
    CihazGrid->setColumns(
        {GridColumn(QStringLiteral("Secim"), QStringLiteral("Seç")).formatted(ColumnFormat::Tick).readOnly().width(40),
         GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cz.No")).readOnly().width(50),
         GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")).readOnly().width(220),
         GridColumn(QStringLiteral("TransferDurumu"), QStringLiteral("TransferDurumu")).readOnly().width(110),
         GridColumn(QStringLiteral("Durum"), QStringLiteral("Durum")).readOnly()});
    CihazGrid->setFilterRowVisible(false);
    CihazGrid->view()->setSortingEnabled(false);
    CihazGrid->view()->horizontalHeader()->setStretchLastSection(true);
    CihazGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    CihazGrid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // With editing off and the model read-only, the click handler below is the only way a tick
    // changes here.
    CihazGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(CihazGrid, 1);
    resize(620, 420);

    connect(CihazGrid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        const int satir = CihazGrid->sourceRow(i.row());
        // The index is mapped through the grid's proxy, so the row and column compared are the
        // model's, not the view's.
        if (CihazGrid->proxy()->mapToSource(i).column() == m_cihazlar->fieldIndex(QStringLiteral("Secim")))
            SecimDegisti(satir);
    });
}

void TCihazKontrolForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (!m_acildi) {
        m_acildi = true;
        // The window is up before the connection is made and told.
        QTimer::singleShot(0, this, &TCihazKontrolForm::CihazKontrolGoster);
    }
}

void TCihazKontrolForm::CihazKontrolGoster()
{
    QString hata;
    // An unset hook means the connection is taken as already open.
    if (baglan && !baglan(&hata)) {
        Mesaj::Istek i;
        i.metin = QStringLiteral("Veritabanına bağlantı kurulamadı.\rKullanıcı adı ya da parolayı yanlış girmiş "
                                 "olabilirsiniz.\rYa da Ayarlar.ini dosyasındaki bağlantı ayarları yanlış girilmiş "
                                 "olabilir.\rLütfen kontrol ediniz.");
        i.baslik = QStringLiteral("Veritabanına Bağlantı Kurulamadı");
        i.simge = Mesaj::Uyari;
        i.dugmeler = {Mesaj::Tamam};
        Mesaj::goster(this, i);
        // Nothing has been bound, so the grid stays empty.
        emit baglantiKurulamadi();
        return;
    }
    Mesaj::bilgi(QStringLiteral("VERİTABANINA BAĞLANDI"), QString(), this);
    m_cihazlar->setConnectionName(baglantiAdi);
    QString sql;
    if (!CihazKontrolDeposu::ListeSql(m_cihazlar->database(), &sql, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    m_cihazlar->setSql(sql);
    // A failed open is told, but the grid is still bound and hazir still emitted.
    if (!m_cihazlar->open(&hata))
        Mesaj::hata(hata, QString(), this);
    CihazGrid->setModel(m_cihazlar);
    // The selection model exists only once the grid has a model, so this connection is made here;
    // it keeps the model's current row on the selected row, which secimYaz reads.
    connect(CihazGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid())
                    m_cihazlar->setCurrentRow(CihazGrid->sourceRow(i.row()));
            });
    emit hazir();
}

void TCihazKontrolForm::yenile(int satir)
{
    QString hata;
    // On a failed refresh the row is not selected again.
    if (!m_cihazlar->refresh(&hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    // Ids repeat across the tables: the row is found again by its place, which a tick keeps.
    if (satir >= 0 && satir < m_cihazlar->recordCount()) {
        m_cihazlar->setCurrentRow(satir);
        CihazGrid->view()->selectRow(satir);
    }
}

void TCihazKontrolForm::SecimDegisti(int satir)
{
    // Rows outside the list are ignored.
    if (satir < 0 || satir >= m_cihazlar->recordCount())
        return;
    QString hata;
    // Ctip comes from the list as text, such as '2', and toInt gives 2, the cafeteria table; the
    // Id alone could match rows in several tables.
    if (!CihazKontrolDeposu::SecimDegistir(m_cihazlar->database(), m_cihazlar->value(satir, "Ctip").toInt(),
                                           m_cihazlar->value(satir, "Id").toLongLong(), &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    yenile(satir);
}

void TCihazKontrolForm::secimYaz(int secim)
{
    // Until the list is open, because the connection failed or has not been made, the menu does
    // nothing.
    if (!m_cihazlar->isOpen())
        return;
    // The current row is taken before the update, since yenile refreshes the list next and needs
    // the old position.
    const int satir = m_cihazlar->currentRow();
    QString hata;
    if (!CihazKontrolDeposu::SecimAyarla(m_cihazlar->database(), CihazDeposu::Secim(secim), &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    yenile(satir);
}

void TCihazKontrolForm::TumunuSec()
{
    // Each menu slot only chooses the Secim value for secimYaz.
    secimYaz(int(CihazDeposu::Secim::Tumu));
}

void TCihazKontrolForm::TumunuKaldir()
{
    secimYaz(int(CihazDeposu::Secim::Hicbiri));
}

void TCihazKontrolForm::DigerleriniSec()
{
    secimYaz(int(CihazDeposu::Secim::Tersi));
}
