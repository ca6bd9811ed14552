/*
 * Wires two parts of the crate editor form: an animated picture that follows the crate image list,
 * and the data box whose visibility, label and allowed input come from crateDataKind for the
 * power-up's DataLabel. Both find their controls by object name and return quietly when a control
 * is missing.
 */
#include "editors/cratedata.h"

#include "editors/currentselection.h"
#include "editors/formview.h"
#include "platform/textconv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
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
        // Intermediate is never returned, so a keystroke that leaves text crateDataAccepts rejects
        // is refused outright.
        return core::editors::crateDataAccepts(m_kind, input.toStdString()) ? Acceptable : Invalid;
    }

private:
    core::editors::CrateDataKind m_kind;
};

}  // namespace

void attachCratePicture(FormView& view, const PictureSource* pictures)
{
    auto* list = qobject_cast<QComboBox*>(view.controlNamed(QStringLiteral("CB_CrateImages")));
    if (!list)
        return;
    auto* picture = new QLabel(&view);
    picture->setObjectName(QStringLiteral("Img_PwrUp"));
    auto* movie = new QMovie(picture);
    for (std::size_t i = 0; i < view.form().controls.size(); ++i)
        if (view.control(i) == list)
            view.addBeside(i, picture);
    // The picture belongs to the view and the movie to the picture, and the picture is the
    // connection's context, so all three go away together.
    const auto update = [list, picture, movie, pictures] {
        movie->stop();
        picture->clear();
        // The list's item data is the crate animation number handed to the picture source.
        const auto file = pictures ? pictures->picture(PictureSource::Kind::CrateAnimation, list->currentData().toInt())
                                   : std::nullopt;
        if (!file)
            return;
        movie->setFileName(*file);
        picture->setMovie(movie);
        movie->start();
    };
    QObject::connect(list, &QComboBox::currentIndexChanged, picture, update);
    // Run once so the initially selected image shows before any change.
    update();
}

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
    // Each call gives the box a new validator; deleting the old one first keeps repeated calls
    // from leaving earlier ones behind.
    delete box->validator();
    box->setValidator(new CrateDataValidator(kind, box));
}

}  // namespace qrvn::ui
