/*
 * Checks the logged-in user's screen-permission flags one at a time and shows the refusal at the
 * first one not granted; an empty list passes.
 */
#include "core/YetkiKontrol.h"

#include "core/AktifKullanici.h"
#include "platform/ui/MessageBox.h"

void Yetkisiz(QWidget *parent)
{
    Mesaj::uyari(QStringLiteral("Bu menüye giriş yetkiniz yok."), QStringLiteral("Yetkisiz Kullanıcı"), parent);
}

bool YetkiKontrol(const QList<int> &bayraklar, QWidget *parent)
{
    for (int b : bayraklar) {
        if (!AktifKullanici.yetkili(b)) {
            Yetkisiz(parent);
            return false;
        }
    }
    return true;
}
