#pragma once
// The Current Selection window: a small stay-on-top window with the picture of the infantry type,
// vehicle or structure the unit editors show. Pictures come from a picture source; the maker's
// pictures are not ours, so without a source the window names the object instead.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QFrame;
class QMovie;

namespace qrvn::ui {

/// Where pictures come from: a file name Qt can open (a resource path is fine), or none.
class PictureSource
{
public:
    enum class Kind
    {
        None = 0,
        Infantry = 1,
        Structure = 2,
        Vehicle = 3,
        CrateAnimation = 4
    };
    virtual ~PictureSource() = default;
    virtual std::optional<QString> picture(Kind kind, int number) const = 0;
    /// The picture itself (null when there is none); by default the file picture() names.
    virtual QPixmap pixmap(Kind kind, int number) const;
};

/// Our own picture bundle: a Qt resource file "pictures.rcc" in the program folder, opened by its
/// absolute path, holding ":/pictures/<identifier>.gif" for each object's rules identifier.
class BundlePictureSource final : public PictureSource
{
public:
    explicit BundlePictureSource(const QString& programFolder);
    ~BundlePictureSource() override;
    bool isLoaded() const { return !m_file.isEmpty(); }
    std::optional<QString> picture(Kind kind, int number) const override;

private:
    QString m_file;
};

/// What the window shows while no unit editor is open.
inline constexpr char kNothingSelected[] = "Open the infantry, vehicle or structure settings to see the object here";

class TF_CurrSel final : public QWidget
{
    Q_OBJECT

public:
    explicit TF_CurrSel(const PictureSource* pictures, QWidget* parent = nullptr);
    ~TF_CurrSel() override;

    /// Shows that object's picture, or its name when there is none.
    void showObject(PictureSource::Kind kind, int number);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const PictureSource* m_pictures;
    QFrame* m_panel = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_caption = nullptr;  ///< the object's name under its picture
    std::unique_ptr<QMovie> m_movie;
};

}  // namespace qrvn::ui
