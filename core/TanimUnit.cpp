#include "core/TanimUnit.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows the code list's two columns under their captions.
class TanimBasliklari : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString alan = QIdentityProxyModel::headerData(section, orientation, role).toString();
            if (alan.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Kod");
            if (alan.compare(QLatin1String("Adi"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Adı");
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

TTanimForm::TTanimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TanimForm"));
    setWindowTitle(QStringLiteral("Tanımlar"));

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                  DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    m_basliklar = new TanimBasliklari(this);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(Grid, 1);
    duzen->addWidget(Navigator);
    resize(420, 420);
    formHazirla();
}

TTanimForm::~TTanimForm() = default;

void TTanimForm::setTanimKaynak(DatasetModel *veri)
{
    m_kaynak = veri;
    m_basliklar->setSourceModel(veri);
    Grid->setModel(veri ? m_basliklar : nullptr);
    Navigator->setDataset(veri);
    if (!veri)
        return;
    QString hata;
    if (!veri->isOpen() && !veri->open(&hata))
        Mesaj::hata(hata, QString(), this);
    const int adi = veri->fieldIndex(QStringLiteral("Adi"));
    Navigator->setGrid(Grid, adi < 0 ? 0 : adi);
    for (int c = 0; c < veri->columnCount(); ++c) {
        const QString alan = veri->fieldNames().value(c);
        const bool goster = alan.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ||
                            alan.compare(QLatin1String("Adi"), Qt::CaseInsensitive) == 0;
        Grid->view()->setColumnHidden(c, !goster);
    }
    Grid->view()->horizontalHeader()->setStretchLastSection(true);
}

void TTanimForm::done(int sonuc)
{
    // A row added but never written must not linger in the shared dataset.
    Navigator->yazilmamislariAt();
    FormBase::done(sonuc);
}
