#include "editors/cratedata.h"

#include "editors/formview.h"
#include "platform/textconv.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace qrvn::ui {

namespace {

// Typing follows the number kind: digits only, or digits and one point.
class CrateDataValidator final : public QValidator
{
public:
    CrateDataValidator(core::editors::CrateDataKind kind, QObject* parent)
        : QValidator(parent)
        , m_kind(std::move(kind))
    {}
    State validate(QString& input, int&) const override
    {
        return core::editors::crateDataAccepts(m_kind, input.toStdString()) ? Acceptable : Invalid;
    }

private:
    core::editors::CrateDataKind m_kind;
};

}  // namespace

void showCrateData(FormView& view, std::string_view dataLabel)
{
    auto* box = qobject_cast<QLineEdit*>(view.controlNamed(QStringLiteral("Txt_Data")));
    if (!box)
        return;
    const auto kind = core::editors::crateDataKind(dataLabel);
    QLabel* label = nullptr;
    for (std::size_t i = 0; i < view.form().controls.size(); ++i)
        if (view.control(i) == box)
            label = view.labelOf(i);
    box->setVisible(kind.shown);
    if (label) {
        label->setObjectName(QStringLiteral("L_Data"));
        label->setVisible(kind.shown);
        label->setText(fromCodePage(kind.label));
    }
    delete box->validator();
    box->setValidator(new CrateDataValidator(kind, box));
}

}  // namespace qrvn::ui
