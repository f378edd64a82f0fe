#pragma once
#include <QString>
#include <QVariant>

// An exact amount of money or rate: a reduced fraction. Wages per minute are fractions
// (a monthly wage over the period's minutes), so amounts are kept exact and only rounded
// when written as text; a month of rows then adds up to the sum of its days.
class Tutar
{
public:
    Tutar() = default;
    Tutar(qint64 tam) : m_pay(tam) {}
    static Tutar kesir(__int128 pay, __int128 payda);
    // "12.5", "-3", "1e2" or the value a database column gives; `ok` false on junk (value 0).
    static Tutar metinden(const QString &metin, bool *ok = nullptr);
    static Tutar degerden(const QVariant &deger);
    // A number as a Turkish user types it: an optional sign, digits, a decimal comma and
    // digits, an optional exponent; no grouping, so "1.250,50" is no number (`ok` false).
    static Tutar virgulluMetinden(const QString &metin, bool *ok = nullptr);

    Tutar operator+(const Tutar &o) const;
    Tutar operator-(const Tutar &o) const;
    Tutar operator*(const Tutar &o) const;
    // Division by zero gives 0: a wage spread over 0 minutes is no wage.
    Tutar operator/(const Tutar &o) const;
    Tutar operator-() const { return kesir(-m_pay, m_payda); }
    bool operator==(const Tutar &o) const { return m_pay == o.m_pay && m_payda == o.m_payda; }
    bool operator<(const Tutar &o) const { return m_pay * o.m_payda < o.m_pay * m_payda; }
    bool sifirMi() const { return m_pay == 0; }
    bool negatifMi() const { return m_pay < 0; }

    // The nearest whole number, halves to even.
    qint64 yuvarlaCift() const;
    // Rounded to this many decimals, halves away from zero (what a decimal column keeps).
    Tutar yuvarla(int ondalik) const;
    // Text with exactly this many decimals and a decimal point, halves away from zero.
    QString sabitMetin(int ondalik) const;
    // Shortest text with up to 15 significant digits and a decimal point (halves away from zero).
    QString metin() const;
    double yaklasik() const { return double(m_pay) / double(m_payda); }

private:
    __int128 m_pay = 0;
    __int128 m_payda = 1;
};
