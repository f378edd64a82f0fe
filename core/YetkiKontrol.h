#pragma once
#include <QList>

class QWidget;

// The refusal of a screen to a user without the right: "Bu menüye giriş yetkiniz yok."
// titled "Yetkisiz Kullanıcı", with a warning icon.
void Yetkisiz(QWidget *parent = nullptr);

// True when the logged-in user holds every one of the screen-permission flags (each exactly 1;
// 2 or any other value refuses like 0). Otherwise shows the refusal and answers false.
bool YetkiKontrol(const QList<int> &bayraklar, QWidget *parent = nullptr);
