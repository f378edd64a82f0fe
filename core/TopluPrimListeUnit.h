#pragma once
#include "core/TopluAvansListeUnit.h"

// "Prim ve Ek Kazançlar": the twin of "Avans ve Kesintiler" for bonuses and extra incomes, on
// `personelekgelirler` and the extra-income rights of the user's groups.
class TTopluPrimListeForm : public TTopluAvansListeForm
{
    Q_OBJECT
public:
    explicit TTopluPrimListeForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluPrimListeForm() override;
};
