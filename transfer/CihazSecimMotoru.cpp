/*
 * Runs a personnel job over the ticked terminals. Baslat reads cihaz_liste in CihazNo order and
 * builds one slot for each row with baglan 1. It adds a worker for each slot whose connection kind
 * is 1 to 3. m_slotlar, m_kanallar and m_yazilanDurum are parallel vectors indexed by slot.
 * Denetle is called repeatedly: it reads each slot's atomic flags and progress, writes
 * BaglantiDurum and TransferDurum, and when every slot is finished calls Bitir, which disconnects
 * the workers and frees everything. The list statements of the selection window are here too.
 */
#include "transfer/CihazSecimMotoru.h"

#include "platform/db/Database.h"
#include "transfer/CihazBaglantisi.h"
#include "transfer/DataUnit.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace rl {

namespace {
// Runs the statements in order and stops at the first failure, keeping the earlier ones. An empty
// list succeeds.
bool calistir(QSqlDatabase db, const QStringList &komutlar, QString *hata)
{
    for (const QString &k : komutlar)
        if (!Db::exec(db, k, {}, hata))
            return false;
    return true;
}
} // namespace

CihazSecimMotoru::CihazSecimMotoru(QSqlDatabase db) : m_db(std::move(db)) {}

CihazSecimMotoru::~CihazSecimMotoru()
{
    Iptal();
    m_kanallar.clear(); // each waits for its thread
}

bool CihazSecimMotoru::DurumlariTemizle(QString *hata)
{
    return calistir(m_db, {QStringLiteral("update cihaz_liste set IslemDurum='', TransferDurum=0, BaglantiDurum=0")},
                    hata);
}

bool CihazSecimMotoru::TumunuSec(QString *hata)
{
    return calistir(m_db, {QStringLiteral("update cihaz_liste set baglan='1'")}, hata);
}

bool CihazSecimMotoru::TumunuKaldir(QString *hata)
{
    return calistir(m_db, {QStringLiteral("update cihaz_liste set baglan='0'")}, hata);
}

// Swaps ticks through a temporary value: 0 becomes 11, then 1 becomes 0, then 11 becomes 1.
// Without the mark, the second update would catch rows the first had just changed. Rows with any
// other value stay as they are.
bool CihazSecimMotoru::DigerleriniSec(QString *hata)
{
    return calistir(m_db,
                    {QStringLiteral("update cihaz_liste set baglan='11' where baglan='0'"),
                     QStringLiteral("update cihaz_liste set baglan='0' where baglan='1'"),
                     QStringLiteral("update cihaz_liste set baglan='1' where baglan='11'")},
                    hata);
}

// ilerleme is used as a zero-based person index. For example, 2 of 8 gives 3*100/8 = 37.5, which
// rounds to 38, and 0 of 8 gives 12.5, which rounds to 12.
int CihazSecimMotoru::Yuzde(int ilerleme, int personelSayisi)
{
    if (personelSayisi <= 0)
        return 0;
    // The default rounding of nearbyint is to the nearest, halves to even.
    return int(std::nearbyint(double(ilerleme + 1) * 100.0 / double(personelSayisi)));
}

bool CihazSecimMotoru::Baslat(int mod, std::shared_ptr<const PersonelIsGirdisi> girdi, QString *hata)
{
    // Every refusal happens before any member changes. These early returns leave hata untouched.
    if (m_calisiyor || !girdi || girdi->Personeller.empty())
        return false;
    int isTuru = 0;
    switch (mod) {
    case PersonelGonder:
        isTuru = KullaniciGonderIsi;
        break;
    case PersonelSil:
        isTuru = KullaniciSilIsi;
        break;
    case MesajGonder:
        isTuru = MesajIsi;
        break;
    default:
        return false;
    }
    QSqlQuery q(m_db);
    // All rows are read and the query is finished before any update runs on the same database.
    if (!Db::run(m_db, &q, ListeSql(), {}, hata))
        return false;
    QList<CihazKaydi> cihazlar;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const CihazKaydi c = CihazKaydiOku([&r](const QString &alan) { return r.value(alan); });
        if (c.baglan == 1)
            cihazlar << c;
    }
    q.finish();

    // A new run starts from empty vectors. Clearing the workers waits for their threads, as the
    // destructor's comment says.
    m_girdi = std::move(girdi);
    m_slotlar.clear();
    m_kanallar.clear();
    m_yazilanDurum.clear();
    for (const CihazKaydi &c : cihazlar) {
        const int index = int(m_slotlar.size());
        auto slot = std::make_unique<CihazIsKaydi>();
        slot->CihazID = int(c.id);
        slot->Ad = QStringLiteral("Cihaz") + QString::number(c.id);
        slot->CihazTipi = c.CihazTipi;
        slot->CihazNo = c.CihazNo;
        slot->BaglantiTipi = c.baglantitipi;
        slot->IpAdres = c.ipadres.left(20);
        slot->IpPort = c.ipport;
        slot->MakineNo = c.makineno;
        slot->ComPort = c.portno;
        slot->BaudRate = c.baudrate;
        slot->GirisCikis = c.giris_cikis;
        // The result of this update is not checked, so a failed write does not stop the start.
        Db::exec(m_db, QStringLiteral("update cihaz_liste set TransferDurum=0, SiraNo=? where id=?"), {index, c.id});

        KanalBilgisi b;
        b.BaglantiTipi = c.baglantitipi;
        b.IsTuru = isTuru;
        b.Parola = ParolaSayisi(c.parola);
        b.SlotIndex = index;
        b.MakineNo = c.makineno;
        b.CihazID = c.id;
        b.CihazTipi = c.CihazTipi;
        // Kind 1 gets address and port and kind 2 gets COM port and baud rate. Other kinds get
        // neither, including kind 3, which still gets a worker.
        switch (c.baglantitipi) {
        case 1:
            b.IpAdres = c.ipadres.left(20);
            b.Port = c.ipport;
            break;
        case 2:
            b.ComPort = c.portno;
            b.BaudRate = c.baudrate;
            break;
        default:
            break;
        }
        // The reference is taken before the move. The unique_ptr keeps the slot's address, so the
        // worker's reference stays valid inside the vector.
        CihazIsKaydi &s = *slot;
        m_slotlar.push_back(std::move(slot));
        // The start state means "not yet known", so the first real state always differs from it
        // and is written.
        m_yazilanDurum.push_back(BaglantiBekleniyor);
        if (c.baglantitipi >= 1 && c.baglantitipi <= 3) {
            m_kanallar.push_back(std::make_unique<TBaglantiKanal>(b, s, m_girdi));
        } else {
            // No worker can reach such a terminal: it counts as not connected at once, so
            // that the run still ends.
            m_kanallar.push_back(nullptr);
            s.Bitti = true;
        }
    }
    m_calisiyor = true;
    return true;
}

// Null for an index out of range, for a slot without a worker and for any index after Bitir has
// run.
const TBaglantiKanal *CihazSecimMotoru::Kanal(int slotIndex) const
{
    return slotIndex >= 0 && slotIndex < int(m_kanallar.size()) ? m_kanallar[size_t(slotIndex)].get() : nullptr;
}

void CihazSecimMotoru::Iptal()
{
    for (auto &k : m_kanallar)
        if (k)
            k->IptalEt();
}

// Returns true at once when no run is going. A run with no ticked terminals ends on its first
// step. A connection state is written only once it is known and differs from the last written one,
// and m_yazilanDurum moves only after a successful write, so a failed write is tried again on the
// next step. A percentage is written when it exceeds BildirilenYuzde, which is advanced only for a
// slot still running.
bool CihazSecimMotoru::Denetle(QString *hata)
{
    if (!m_calisiyor)
        return true;
    const int kisiSayisi = m_girdi ? m_girdi->PersonelSayisi : 0;
    bool bitti = true;
    for (size_t i = 0; i < m_slotlar.size(); ++i) {
        CihazIsKaydi &s = *m_slotlar[i];
        // Read the finished flag first: the progress it covers is then complete.
        const bool slotBitti = s.Bitti.load();
        const TBaglantiKanal *k = m_kanallar[i].get();
        const int durum = k ? k->BaglantiDurumu() : (slotBitti ? KanalBagliDegil : BaglantiBekleniyor);
        if (durum != BaglantiBekleniyor && durum != m_yazilanDurum[i]) {
            if (Db::exec(m_db, QStringLiteral("update cihaz_liste set BaglantiDurum=? where ID=?"), {durum, s.CihazID},
                         hata))
                m_yazilanDurum[i] = durum;
        }
        const int yuzde = Yuzde(s.Ilerleme.load(), kisiSayisi);
        if (yuzde > s.BildirilenYuzde.load())
            Db::exec(m_db, QStringLiteral("update cihaz_liste set TransferDurum=? where ID=?"), {yuzde, s.CihazID},
                     hata);
        if (!slotBitti) {
            s.BildirilenYuzde = yuzde;
            bitti = false;
        }
    }
    if (bitti)
        Bitir();
    return bitti;
}

// Each worker is disconnected before the vectors are cleared. Dropping m_girdi releases this run's
// share of the input.
void CihazSecimMotoru::Bitir()
{
    for (auto &k : m_kanallar)
        if (k)
            k->BaglantiyiKes();
    m_kanallar.clear();
    m_slotlar.clear();
    m_yazilanDurum.clear();
    m_girdi.reset();
    m_calisiyor = false;
}

} // namespace rl
