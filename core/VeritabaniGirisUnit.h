#pragma once
#include "platform/ui/FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The connection dialog reached from the login dialog: server, database, user, password, port
// and whether the schema step repairs the database at the next connect.
class TVeritabaniGirisForm : public FormBase
{
    Q_OBJECT
public:
    explicit TVeritabaniGirisForm(QWidget *parent = nullptr);

    QLineEdit *SunucuEdit = nullptr;
    QLineEdit *VeritabaniEdit = nullptr;
    QLineEdit *KullaniciEdit = nullptr;
    QLineEdit *ParolaEdit = nullptr;
    QLineEdit *PortEdit = nullptr;
    QCheckBox *VeritabaniGuncelle = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;

    // The four texts are filled and the port reads as an integer above 0.
    bool gecerli() const;
};
