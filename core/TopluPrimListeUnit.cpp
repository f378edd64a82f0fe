/*
 * Makes the bonus and extra-income list form by running the advance-and-deduction list form on the
 * EkGelir store.
 */
#include "core/TopluPrimListeUnit.h"

TTopluPrimListeForm::TTopluPrimListeForm(QWidget *parent, const QString &baglanti)
    : TTopluAvansListeForm(TopluAvansListeDeposu::EkGelir, parent, baglanti)
{}

TTopluPrimListeForm::~TTopluPrimListeForm() = default;
