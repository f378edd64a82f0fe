/*
 * Opens and closes the SDK control for one terminal. Baglan builds a CihazBaglantisi first,
 * creates the one control that matches the terminal's kind, connects it according to the row's
 * connection kind and stores it in the object. On failure the object is discarded, so its
 * destructor closes whatever was opened. Each object holds at most one control, which is why
 * SonHata and the accessors check the members in turn. BaglantiTesti handles kind 3 through
 * ADeviceClient and every other kind through Baglan.
 */
#include "transfer/CihazBaglantisi.h"

#include "platform/devices/ADevice.h"
#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "platform/devices/Sbxpc.h"

namespace rl {

namespace {
enum { Ethernet = 1, Seri = 2, Usb = 3 };

QString baglanamadi(const QString &neden)
{
    // When the control gives no reason, only the general message is returned.
    return neden.isEmpty() ? QStringLiteral("Cihaza bağlanılamadı.")
                           : QStringLiteral("Cihaza bağlanılamadı: %1").arg(neden);
}
} // namespace

int ParolaSayisi(const QString &parola)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 1234 " gives 1234, while "", "12a" or a number too large
    // for int give 0.
    const int sayi = parola.trimmed().toInt(&ok);
    return ok ? sayi : 0;
}

CihazBaglantisi::CihazBaglantisi(int tip, int makine) : m_tip(tip), m_makine(makine) {}

CihazBaglantisi::~CihazBaglantisi()
{
    BaglantiyiKes();
}

IQbTermLink *CihazBaglantisi::QB() const
{
    return m_qb.get();
}

ISbxpc *CihazBaglantisi::SBXPC() const
{
    return m_sbxpc.get();
}

IFpClock *CihazBaglantisi::FP_Clock() const
{
    return m_fp.get();
}

QString CihazBaglantisi::SonHata() const
{
    if (m_qb)
        return m_qb->lastError();
    if (m_sbxpc)
        return m_sbxpc->lastError();
    return m_fp ? m_fp->lastError() : QString();
}

void CihazBaglantisi::BaglantiyiKes()
{
    if (m_qb)
        m_qb->BaglantiyiKes();
    if (m_sbxpc)
        m_sbxpc->BaglantiyiKes();
    if (m_fp)
        m_fp->BaglantiyiKes();
}

std::unique_ptr<CihazBaglantisi> CihazBaglantisi::Baglan(const CihazKaydi &c, QString *hata)
{
    const int parola = ParolaSayisi(c.parola);
    // The object exists before any connection is tried, so every early return still destroys it
    // and closes the control.
    std::unique_ptr<CihazBaglantisi> b(new CihazBaglantisi(c.CihazTipi, c.makineno));
    bool bagli = false;
    QString neden;
    switch (c.CihazTipi) {
    case 1: {
        auto qb = std::make_unique<QbTermLinkClient>();
        // The communication password is set before any connection attempt. A connection kind other
        // than 1, 2 or 3 leaves bagli false.
        qb->HaberlesmeSifresiAyarla(parola);
        if (c.baglantitipi == Ethernet)
            bagli = qb->AgBaglan(c.ipadres, c.ipport);
        else if (c.baglantitipi == Seri)
            bagli = qb->SeriBaglan(c.portno, c.makineno, c.baudrate);
        else if (c.baglantitipi == Usb)
            bagli = qb->UsbBaglan(c.makineno);
        neden = qb->lastError();
        b->m_qb = std::move(qb);
        break;
    }
    case 4: {
        auto sb = std::make_unique<SbxpcClient>();
        if (c.baglantitipi == Ethernet)
            bagli = sb->AgBaglan(c.makineno, c.ipadres, c.ipport, parola);
        else if (c.baglantitipi == Seri)
            bagli = sb->SeriBaglan(c.makineno, c.portno, c.baudrate);
        else if (c.baglantitipi == Usb)
            bagli = sb->SeriBaglan(1, 0, c.baudrate);
        neden = sb->lastError();
        b->m_sbxpc = std::move(sb);
        break;
    }
    case 6: {
        auto fp = std::make_unique<FpClockClient>();
        if (c.baglantitipi == Ethernet)
            bagli = fp->AgAyarla(c.ipadres, c.ipport, parola) && fp->BaglantiAc(c.makineno);
        else if (c.baglantitipi == Seri)
            bagli = fp->BaglantiAc(c.makineno);
        else if (c.baglantitipi == Usb) {
            // The USB flag has to be set before BaglantiAc opens the connection.
            fp->setIsUSB(true);
            bagli = fp->BaglantiAc(c.makineno);
        }
        neden = fp->lastError();
        b->m_fp = std::move(fp);
        break;
    }
    default:
        neden = QStringLiteral("bu cihaz tipi desteklenmiyor");
    }
    if (bagli)
        return b;
    // The reason is read after the attempt and before the control is moved into the object, so it
    // comes from this attempt.
    if (hata)
        *hata = baglanamadi(neden);
    return nullptr;
}

std::unique_ptr<CihazBaglantisi> CihazBaglantisi::QBBaglan(const CihazKaydi &c, QString *hata)
{
    // The kind is recorded as 1 and the network route is always used, whatever the row says.
    std::unique_ptr<CihazBaglantisi> b(new CihazBaglantisi(1, c.makineno));
    auto qb = std::make_unique<QbTermLinkClient>();
    qb->HaberlesmeSifresiAyarla(ParolaSayisi(c.parola));
    const bool bagli = qb->AgBaglan(c.ipadres, c.ipport);
    const QString neden = qb->lastError();
    b->m_qb = std::move(qb);
    if (bagli)
        return b;
    if (hata)
        *hata = baglanamadi(neden);
    return nullptr;
}

bool BaglantiTesti(const CihazKaydi &c, QString *hata)
{
    if (c.CihazTipi == 3) {
        // The Master server opens a connection of its own for every call.
        ADeviceClient master;
        bool bagli = false;
        // The result comes back through the out parameter bagli, not through a return value.
        master.AgBaglan(c.ipadres, c.ipport, c.makineno, bagli);
        if (!bagli && hata)
            *hata = baglanamadi(master.lastError());
        return bagli;
    }
    auto b = CihazBaglantisi::Baglan(c, hata);
    // The connection is only opened as a test; b's destructor closes it on return.
    return b != nullptr; // closed when it goes
}

} // namespace rl
