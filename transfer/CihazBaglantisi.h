#pragma once
#include "transfer/DataUnit.h"

#include <QString>
#include <memory>

class FpClockClient;
class IFpClock;
class IQbTermLink;
class ISbxpc;
class QbTermLinkClient;
class SbxpcClient;

// The SDK control of one terminal, connected the way the settings windows connect it: by the
// terminal's kind (1 qbtermlink, 4 SBXPC, 6 FP_CLOCK) and its connection kind (1 Ethernet,
// 2 serial line, 3 USB). The control is closed when the object goes.
namespace rl {

// `parola` as the number the controls take: 0 when it is not a number.
int ParolaSayisi(const QString &parola);

class CihazBaglantisi
{
public:
    ~CihazBaglantisi();
    CihazBaglantisi(const CihazBaglantisi &) = delete;
    CihazBaglantisi &operator=(const CihazBaglantisi &) = delete;

    // A connected control for the terminal of kind 1, 4 or 6; nothing for any other kind, any
    // other connection kind or a terminal that does not answer (`hata` tells why).
    static std::unique_ptr<CihazBaglantisi> Baglan(const CihazKaydi &cihaz, QString *hata = nullptr);
    // A qbtermlink control on the terminal's address and port, whatever its kinds (the access
    // groups of a terminal are always sent this way).
    static std::unique_ptr<CihazBaglantisi> QBBaglan(const CihazKaydi &cihaz, QString *hata = nullptr);

    int CihazTipi() const { return m_tip; }
    int MakineNo() const { return m_makine; }
    // The control of the kind; null for the others.
    IQbTermLink *QB() const;
    ISbxpc *SBXPC() const;
    IFpClock *FP_Clock() const;
    void BaglantiyiKes();
    // What the control told of its last failure ("" when it told nothing).
    QString SonHata() const;

private:
    CihazBaglantisi(int tip, int makine);
    int m_tip = 0;
    int m_makine = 1;
    std::unique_ptr<QbTermLinkClient> m_qb;
    std::unique_ptr<SbxpcClient> m_sbxpc;
    std::unique_ptr<FpClockClient> m_fp;
};

// "Bağlantı Test" of one terminal: connects as above (kind 3 through the Master server) and
// closes again. True when the terminal answered; `hata` tells why not.
bool BaglantiTesti(const CihazKaydi &cihaz, QString *hata = nullptr);

} // namespace rl
