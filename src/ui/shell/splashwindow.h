#pragma once
// The round start-up window. OK or Enter closes it by shrinking it to nothing.

#include <QDialog>

class QTimer;

namespace qrvn::ui {

class SplashWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit SplashWindow(const QString& version, QWidget* parent = nullptr);
    /// Shows the window without waiting for the user, then closes it.
    void showBriefly();
    /// Starts the closing animation.
    void shrinkAndClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();
    QString m_version;
    QTimer* m_shrink;
    QTimer* m_spin;
    int m_inset = 0;
    int m_angle = 0;
};

}  // namespace qrvn::ui
