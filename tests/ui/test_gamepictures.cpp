// The objects' pictures from the player's own game files: a synthetic game folder with two icons
// shows them in the Quick Index, in Current Selection and beside an editor's Select box, text
// tiles for the rest; the status line says where pictures come from; the settings as edited
// choose the picture; pictures stay sharp at any screen scale.

#include "artfixtures.h"
#include "editors/currentselection.h"
#include "editors/editorwindows.h"
#include "editors/gamepictures.h"
#include "editors/recordeditor.h"
#include "model/catalogue.h"
#include "platform/printsetup.h"
#include "review/changesbrowser.h"
#include "review/quickindex.h"
#include "review/reviewwindows.h"
#include "shell/mainwindow.h"
#include "windowtest.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;

namespace {

// The test palette's colours 5 and 9 (6-bit levels times four).
const QColor kBorder(20, 60, 232);
const QColor kFill(36, 108, 216);

// Nothing here prints.
class NoPrintSetup final : public PrintSetup
{
public:
    bool setup(QWidget*, QPrinter&) override { return false; }
};

int infantryRecord(std::string_view id)
{
    return *core::findObject(core::infantryList(), id);
}

}  // namespace

class TestGamePictures : public QObject, private qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    NoPrintSetup m_print;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    ReviewWindows* m_review = nullptr;

    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    TQIButton* button(TF_QI* qi, core::QuickFamily family, const char* id) const
    {
        qi->selectTab(family);
        return qi->box(family)->findChild<TQIButton*>(QStringLiteral("QI_") + QLatin1String(id));
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_store.values.clear();
        const std::filesystem::path game = std::filesystem::path(m_dir->path().toStdString()) / "game";
        // E1 in green-blue on a blue frame; the light tank a smaller icon in other colours.
        test::art::writeGameFolder(game,
                                   {{"E1ICON.SHP", test::art::iconShp(5, 9)},
                                    {"1TNKICON.SHP", test::art::iconShp(7, 3, 32, 24)},
                                    {"GPSSICON.SHP", test::art::iconShp(5, 9)}});
        Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        m_main->preferences().gameFolder = game.string();
        m_editors = new EditorWindows(*m_main, s);
        m_review = new ReviewWindows(*m_main, s, m_print);
    }
    void cleanup() { m_main.reset(); }

    void quickIndexShowsTheTwoPictures()
    {
        action("MnuViewQI")->trigger();
        TF_QI* qi = m_review->quickIndex();
        QVERIFY(qi && qi->isVisible());
        QCOMPARE(m_main->statusText(),
                 QStringLiteral("Pictures: the game's own icons from %1")
                     .arg(QString::fromStdString(m_main->preferences().gameFolder)));

        TQIButton* e1 = button(qi, core::QuickFamily::Infantry, "E1");
        TQIButton* e2 = button(qi, core::QuickFamily::Infantry, "E2");
        QVERIFY(e1 && e2);
        QVERIFY(e1->hasPicture());
        QCOMPARE(e1->text(), QStringLiteral("Rifle Soldier"));
        QVERIFY(!e2->hasPicture());
        QCOMPARE(e2->text(), QStringLiteral("Grenadier\n(E2)"));
        TQIButton* tank = button(qi, core::QuickFamily::Land, "1TNK");
        QVERIFY(tank && tank->hasPicture());
        QVERIFY(!button(qi, core::QuickFamily::Land, "2TNK")->hasPicture());

        // The picture is drawn at its own size in the middle of the upper part of the button.
        qi->selectTab(core::QuickFamily::Infantry);
        const QImage shot = e1->grab().toImage();
        const QPoint middle(e1->width() / 2, 3 + (e1->height() - 32) / 2);
        QCOMPARE(shot.pixelColor(middle), kFill);
        QCOMPARE(shot.pixelColor(middle.x(), middle.y() - 23), kBorder);
    }

    void currentSelectionAndEditorShowThePicture()
    {
        auto* editor = qobject_cast<RecordEditor*>(m_editors->open(QStringLiteral("Tinfantryform")));
        QVERIFY(editor);
        action("MnuViewCurrSel")->trigger();
        TF_CurrSel* cs = m_editors->currentSelection();
        QVERIFY(cs && cs->isVisible());
        auto* image = cs->findChild<QLabel*>(QStringLiteral("Img_CurSel"));
        auto* name = cs->findChild<QLabel*>(QStringLiteral("L_CurSelName"));
        auto* beside = editor->findChild<QLabel*>(QStringLiteral("Img_Object"));
        QVERIFY(image && name && beside);
        // Opened, it shows the object the editor shows (the dog, which has no icon here).
        QCOMPARE(image->text(), QStringLiteral("Attack Dog\n(DOG)"));

        QVERIFY(editor->EZIndexClick(infantryRecord("E1")));
        QCOMPARE(image->pixmap().size(), QSize(64, 48));
        QCOMPARE(image->pixmap().toImage().pixelColor(32, 24), kFill);
        QVERIFY(name->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Rifle Soldier"));
        QVERIFY(beside->isVisible());
        QCOMPARE(beside->pixmap().toImage().pixelColor(32, 24), kFill);

        // No icon in the game folder: the name and identifier in the tile, no picture beside Select.
        QVERIFY(editor->EZIndexClick(infantryRecord("E2")));
        QVERIFY(image->pixmap().isNull());
        QCOMPARE(image->text(), QStringLiteral("Grenadier\n(E2)"));
        QVERIFY(!name->isVisible());
        QVERIFY(!beside->isVisible());
    }

    // The settings as edited choose the picture: the grenadier drawn as the rifle soldier.
    void changedImageShowsTheNewPicture()
    {
        const GamePictures* pictures = m_editors->pictureSource();
        const int e2 = infantryRecord("E2");
        QVERIFY(pictures->pixmap(PictureSource::Kind::Infantry, e2).isNull());
        m_main->document().apply(
            core::ChangeKind::EditorCommit, QStringLiteral("Infantry Settings: E2"), [&](core::SettingsBlock& b) {
                b.setInt(core::fields::infantry::Image, infantryRecord("E1"), e2);
            });
        QCOMPARE(pictures->pixmap(PictureSource::Kind::Infantry, e2).size(), QSize(64, 48));
        QCOMPARE(pictures->cachedCount(), 2);  // E2ICON (none) and E1ICON, each decoded once
    }

    void withoutGameFolderTheTilesNameTheObjects()
    {
        m_main->preferences().gameFolder = core::kGameFolderNotFound;
        action("MnuViewQI")->trigger();
        TF_QI* qi = m_review->quickIndex();
        QVERIFY(!button(qi, core::QuickFamily::Infantry, "E1")->hasPicture());
        QCOMPARE(button(qi, core::QuickFamily::Infantry, "E1")->text(), QStringLiteral("Rifle Soldier\n(E1)"));
        QCOMPARE(m_main->statusText(),
                 QStringLiteral("Pictures come from your Red Alert folder: set it in Options, Preferences"));
    }

    // Small pictures wherever an object is named: the Changes Browser's object headings and the
    // Select menu; objects without an icon keep their names alone.
    void changesBrowserAndSelectMenuShowSmallPictures()
    {
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Costs"), [](core::SettingsBlock& b) {
            b.setInt(core::fields::infantry::Cost, 555, infantryRecord("E1"));
            b.setInt(core::fields::infantry::Cost, 555, infantryRecord("E2"));
        });
        TChangesFrm* browser = m_review->openBrowser();
        QVERIFY(browser);
        QCOMPARE(m_main->statusText(),
                 QStringLiteral("Pictures: the game's own icons from %1")
                     .arg(QString::fromStdString(m_main->preferences().gameFolder)));
        QAbstractItemModel* model = browser->grid()->model();
        QVariant e1, e2;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex at = model->index(row, 0);
            if (at.data().toString() == QStringLiteral("- Rifle Soldier"))
                e1 = at.data(Qt::DecorationRole);
            if (at.data().toString() == QStringLiteral("- Grenadier"))
                e2 = at.data(Qt::DecorationRole);
        }
        QVERIFY(e1.isValid());
        const QImage small = e1.value<QPixmap>().toImage();
        QVERIFY(small.height() <= browser->grid()->verticalHeader()->defaultSectionSize());
        QCOMPARE(small.pixelColor(small.width() / 2, small.height() / 2), kFill);
        QVERIFY(!e2.isValid());

        auto* editor = qobject_cast<RecordEditor*>(m_editors->open(QStringLiteral("Tinfantryform")));
        auto* menu = editor->findChild<QMenu*>(QStringLiteral("PMnuSelect"));
        QVERIFY(menu);
        QIcon rifle, grenadier;
        for (QAction* a : menu->actions()) {
            if (a->data().toInt() == infantryRecord("E1")) {
                rifle = a->icon();
                // The identifier stands beside the name.
                QVERIFY2(a->text().endsWith(QStringLiteral("\tE1")), qPrintable(a->text()));
            }
            if (a->data().toInt() == infantryRecord("E2"))
                grenadier = a->icon();
        }
        QVERIFY(!rifle.isNull());
        QVERIFY(grenadier.isNull());
    }

    // The Special Weapons editor shows the superweapons' pictures beside their controls, and the
    // weapon editor the objects that carry the shown weapon.
    void superweaponsAndCarriers()
    {
        EditorWindow* special = m_editors->open(QStringLiteral("TSpecialWeapsFrm"));
        QVERIFY(special);
        auto* gps = special->findChild<QLabel*>(QStringLiteral("Img_SE_GPSTech"));
        QVERIFY(gps);
        QCOMPARE(gps->toolTip(), QStringLiteral("GPS Satellite"));
        const QImage gpsImage = gps->pixmap().toImage();
        QCOMPARE(gpsImage.pixelColor(gpsImage.width() / 2, gpsImage.height() / 2), kFill);
        QVERIFY(!special->findChild<QLabel*>(QStringLiteral("Img_SE_ChronoTech")));  // no icon in the folder

        const int e1 = infantryRecord("E1");
        const int weapon = int(m_main->document().block().getInt(core::fields::infantry::Primary, e1));
        auto* weapons = qobject_cast<RecordEditor*>(m_editors->open(QStringLiteral("TWeapStatsFrm")));
        QVERIFY(weapons && weapons->EZIndexClick(weapon));
        auto* rifle = weapons->findChild<QLabel*>(QStringLiteral("Img_Carrier_E1"));
        QVERIFY(rifle);
        QVERIFY(!rifle->pixmap().isNull());
        QCOMPARE(rifle->toolTip(), QStringLiteral("Rifle Soldier [E1]"));
        // Another infantry type takes the weapon: it joins the row, in a neutral tile without its icon.
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("E2"), [&](core::SettingsBlock& b) {
            b.setInt(core::fields::infantry::Secondary, weapon, infantryRecord("E2"));
        });
        auto* grenadier = weapons->findChild<QLabel*>(QStringLiteral("Img_Carrier_E2"));
        QVERIFY(grenadier);
        QVERIFY(grenadier->pixmap().isNull());
        QCOMPARE(grenadier->text(), QStringLiteral("E2"));
        QVERIFY(weapons->EZIndexClick(weapon == 1 ? 2 : 1));
        QVERIFY(!weapons->findChild<QLabel*>(QStringLiteral("Img_Carrier_E2")));
    }

    void crispScaling_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("device");  // the scaled picture's own pixels
        // clang-format off
        QTest::newRow("fits at scale 1")    << QSize(64, 48) << QSize(114, 58) << 1.0  << QSize(64, 48);
        QTest::newRow("doubled at scale 2") << QSize(64, 48) << QSize(114, 58) << 2.0  << QSize(128, 96);
        QTest::newRow("scale 1.5 rounds down") << QSize(64, 48) << QSize(114, 58) << 1.5 << QSize(64, 48);
        QTest::newRow("small icon twice")   << QSize(32, 24) << QSize(114, 58) << 1.0  << QSize(64, 48);
        QTest::newRow("too big: shrunk")    << QSize(64, 48) << QSize(32, 32) << 1.0   << QSize(32, 24);
        // clang-format on
    }
    void crispScaling()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(qreal, ratio);
        QFETCH(QSize, device);
        QPixmap p(picture);
        p.fill(Qt::red);
        const QPixmap out = crispPixmap(p, area, ratio);
        QCOMPARE(out.size(), device);
        QCOMPARE(out.devicePixelRatio(), ratio);
    }
};

QTEST_MAIN(TestGamePictures)
#include "test_gamepictures.moc"
