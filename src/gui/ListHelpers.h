// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <Qt>

class QAbstractItemView;
class QComboBox;
class QEvent;
class QLineEdit;

namespace orphanix {

// A list entry's text as a view shows it: UTF-8 as it is, any other bytes read as
// Windows-1252, so a name written by an old editor still reads sensibly.
QString ListItemText(std::string_view bytes);

// The size that every row of a check-box list reports. A view of uniform item
// sizes takes every row's size from row 0, so that row must be as wide as the
// widest text, or long names are cut and no horizontal scroll bar appears. The
// widest text is kept as texts are measured; the width adds the room of the check
// box indicator.
class ItemExtent {
  public:
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText);
    void SetRowHeight(int height) { rowHeight_ = height; }
    void SetIndicatorWidth(int width) { indicatorWidth_ = width; }

    bool CanMeasure() const { return static_cast<bool>(widthOfText_); }
    // Forgets the texts measured so far.
    void Clear() { widestText_ = 0; }
    int WidestText() const { return widestText_; }
    // Widens the extent to a text (the bytes of an entry, decoded as shown).
    void Measure(std::string_view text);

    // A QSize, or an invalid value while no measure or no row height is set.
    QVariant SizeHint() const;

  private:
    std::function<int(std::string_view)> widthOfText_;
    int widestText_ = 0;
    int rowHeight_ = 0;
    int indicatorWidth_ = 0;
};

// Widens the pop-up of a combo box so that its longest item fits (never narrower
// than it is, at most the screen's available width less 20). False when the combo
// holds no item.
bool SetComboDropWidth(QComboBox& combo);

// Sets the list's tool tip to that of the row under `pos` (viewport coordinates),
// or clears it where no row is. Does nothing while a mouse button is held, so a
// drag does not flicker the tip.
void ShowListTip(QAbstractItemView& list, Qt::MouseButtons buttons, QPoint pos);

// Keeps a list's tool tip on the row under the mouse: installs itself on the
// list's viewport (turning its mouse tracking on) and lives as long as the list.
class ListTipFilter : public QObject {
    Q_OBJECT

  public:
    explicit ListTipFilter(QAbstractItemView& list);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractItemView& list_;
};

// Selects the whole text of a line edit once the event being handled (a click or
// a focus-in) is done, so the click that gave the focus does not undo it.
void SelectAllText(QLineEdit& edit);

}  // namespace orphanix
