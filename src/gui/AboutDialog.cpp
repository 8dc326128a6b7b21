// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/AboutDialog.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QString>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>
#include <utility>

namespace orphanix {

namespace {

// Builds a box of fixed size that a left click closes anywhere but on its link. A transparent
// layer lies over all the labels and turns clicks into a close, and the link is raised above that
// layer so that it gets its own. Both widgets reach the dialog only through the callbacks given to
// them. Activating the link puts on the application-wide busy pointer, and a move over the layer,
// a hide or the destructor takes it off, with one flag keeping the two steps paired.
constexpr int kWidth = 480;
constexpr int kIconSize = 64;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Asked on release: Qt sends the release to the widget that was pressed, wherever the pointer is
// by then, so a press dragged out of the widget before letting go does nothing.
bool IsLeftClickInside(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

// A transparent layer over the whole window, below the web address only: a click
// on it closes the box, the mouse moving over it ends the busy pointer.
class ClickCatcher final : public QWidget {
  public:
    ClickCatcher(std::function<void()> onClick, std::function<void()> onMove, QWidget* parent)
        : QWidget(parent), onClick_(std::move(onClick)), onMove_(std::move(onMove)) {
        // Without tracking, moves arrive only while a button is held, and plain movement would not
        // end the busy pointer.
        setMouseTracking(true);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (IsLeftClickInside(*this, *event)) {
            onClick_();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        onMove_();
    }

  private:
    std::function<void()> onClick_;
    std::function<void()> onMove_;
};

// A label that looks and acts like a link: a left click, Enter or Space activates
// it; it takes focus by Tab and shows it with the style's focus frame.
class LinkLabel final : public QLabel {
  public:
    LinkLabel(const QString& text, std::function<void()> onActivate, QWidget* parent)
        : QLabel(text, parent), onActivate_(std::move(onActivate)) {
        // In the default format a text that looks like HTML would be shown as rich text.
        setTextFormat(Qt::PlainText);
        setForegroundRole(QPalette::Link);
        QFont linkFont = font();
        linkFont.setUnderline(true);
        setFont(linkFont);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The fixed width keeps the label as wide as its text, so clicks beside the address land
        // on the layer and close the box.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (IsLeftClickInside(*this, *event)) {
            onActivate_();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            // Return is the main key and Enter the one on the keypad. Accepting them keeps them
            // from going on to the dialog.
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                event->accept();
                onActivate_();
                break;
            default:
                QLabel::keyPressEvent(event);  // Esc and the rest go on to the dialog
        }
    }
    void paintEvent(QPaintEvent* event) override {
        // The label paints first so that the frame lies on top of it.
        QLabel::paintEvent(event);
        if (hasFocus()) {
            QStylePainter painter(this);
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.backgroundColor = palette().color(QPalette::Window);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
        }
    }

  private:
    std::function<void()> onActivate_;
};

// The label is made without a parent: the layout already belongs to a window, and addWidget makes
// that window the label's parent and owner.
QLabel* AddTextLabel(QVBoxLayout& layout, const char* objectName, const std::string& text) {
    auto* label = new QLabel(FromUtf8(text));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout.addWidget(label);
    return label;
}

// The size is relative to the font the label has, so the box follows the user's font: 10 points
// become 18 at 1.8 and 8.5 at 0.85.
void ScaleFont(QLabel& label, double factor, bool bold) {
    QFont font = label.font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    label.setFont(font);
}

}  // namespace

AboutDialog::AboutDialog(const AboutTexts& texts, const QIcon& applicationIcon,
                         std::function<void()> openWebAddress, QWidget* parent)
    : QDialog(parent), openWebAddress_(std::move(openWebAddress)) {
    setWindowTitle(QStringLiteral("About Orphanix"));
    setWindowIcon(applicationIcon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(4);

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("ApplicationIcon"));
    icon->setPixmap(applicationIcon.pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    layout->addSpacing(4);

    ScaleFont(*AddTextLabel(*layout, "ApplicationName", texts.name), 1.8, true);
    AddTextLabel(*layout, "Version", texts.version);
    AddTextLabel(*layout, "Copyright", texts.copyright);
    layout->addSpacing(12);

    QLabel* disclaimer = AddTextLabel(*layout, "Disclaimer", texts.disclaimer);
    disclaimer->setWordWrap(true);
    ScaleFont(*disclaimer, 0.85, false);
    layout->addSpacing(12);

    // The donation line: the prefix and the address side by side, centred.
    auto* donateLine = new QHBoxLayout;
    donateLine->setSpacing(0);
    donateLine->addStretch();
    auto* donatePrefix = new QLabel(FromUtf8(texts.donatePrefix));
    donatePrefix->setObjectName(QStringLiteral("DonatePrefix"));
    donatePrefix->setTextFormat(Qt::PlainText);
    donatePrefix->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    donateLine->addWidget(donatePrefix);
    webAddress_ = new LinkLabel(
        FromUtf8(texts.webAddress), [this] { OpenWebAddress(); }, this);
    webAddress_->setObjectName(QStringLiteral("WebAddress"));
    donateLine->addWidget(webAddress_);
    donateLine->addStretch();
    layout->addLayout(donateLine);

    // Over everything but the address, so that it is the one place a click does not
    // close the box.
    clickCatcher_ = new ClickCatcher([this] { reject(); }, [this] { ShowNormalPointer(); }, this);
    clickCatcher_->setObjectName(QStringLiteral("ClickCatcher"));
    // The widget raised last ends on top. With these two calls swapped, the layer would cover the
    // address and take its clicks.
    clickCatcher_->raise();
    webAddress_->raise();

    // The height depends on the width because the disclaimer wraps, so it is asked for only after
    // every label has its text and final font.
    setFixedSize(kWidth, layout->totalHeightForWidth(kWidth));
    // The layer is in no layout, so nothing but this class sizes it: here and again on each resize
    // and show.
    clickCatcher_->setGeometry(rect());

    // The box opens with the focus on itself, not on the address: Enter pressed out
    // of habit opens no web page.
    setFocus(Qt::OtherFocusReason);
}

// QDialog's own destructor runs too late to reach this class's hideEvent, and a busy pointer left
// on would stay for the whole application.
AboutDialog::~AboutDialog() {
    ShowNormalPointer();
}

void AboutDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    clickCatcher_->setGeometry(rect());
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    clickCatcher_->setGeometry(rect());
}

void AboutDialog::hideEvent(QHideEvent* event) {
    // Esc, a click on the layer and the window's close button all hide the dialog, so this one
    // place covers them.
    ShowNormalPointer();
    QDialog::hideEvent(event);
}

void AboutDialog::OpenWebAddress() {
    // Qt keeps override cursors on a stack. A second activation must not push another one, as the
    // single restore would then leave the pointer busy.
    if (!busyPointerShown_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busyPointerShown_ = true;
    }
    // Calling an empty std::function throws, so a dialog made without a callback only changes the
    // pointer.
    if (openWebAddress_) {
        openWebAddress_();
    }
}

// Can be called at any time and repeatedly: without the flag it does nothing, so an override
// cursor set elsewhere is not popped by mistake.
void AboutDialog::ShowNormalPointer() {
    if (busyPointerShown_) {
        QGuiApplication::restoreOverrideCursor();
        busyPointerShown_ = false;
    }
}

}  // namespace orphanix
