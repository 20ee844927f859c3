/*
 * Answers accessibility queries and edits for a QLineEdit by reading and writing the live widget.
 * Nothing of the text, cursor or selection is kept here, so answers can't go stale. interface_cast
 * hands out the text and editable text sides of the one object, and what isn't overridden falls
 * back to QAccessibleWidget or to Qt's default text handling. Offsets count characters of the
 * field's text, with the end of a range exclusive. Edits go through the field's setText, so its
 * textChanged signal reports them like other changes.
 */
#include "CountFieldAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "AccessibleText.h"
#include "OwnAccessible.h"

namespace {

// Qt's line edit draws its text this far inside its contents.
constexpr int kTextIndent = 2;

// A count field shows its text as typed (no password echo, never read
// only), on one line.
class CountFieldAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    static constexpr char kProperty[] = "quorvaneCountField";

    explicit CountFieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // The cast needs no check because the constructor accepts only a QLineEdit.
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return field()->text(); }

    // The casts matter: the result travels as void*, and with several base classes each base can
    // lie at its own address within the object. Returning plain this would give the caller a wrong
    // pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) return shown();
        return QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            field()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        // The helper calls the base class's textAtOffset by its qualified name, so passing *this
        // does not come back into this override. For "30" with the cursor at the end, a word asked
        // for at -2 becomes offset 2, then 1, and yields "30".
        return textAtOffsetOf(*this, offset, boundary, start, end);
    }
    // Offset -2 asks at the cursor.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (offset == -2) offset = cursorPosition();
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (offset == -2) offset = cursorPosition();
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
    }

    QString text(int start, int end) const override {
        // The test is needed because mid takes a negative length as "up to the end": for "127", a
        // range of 2 to 1 would give "7" instead of nothing.
        return start > end ? QString() : shown().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    // Without a selection, -1 to -1, which the bus tells as the cursor.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0) return;
        *start = field()->selectionStart();
        *end = *start + static_cast<int>(field()->selectedText().size());
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    // A line edit holds a single selection, so adding one replaces the present one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) field()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        // The field takes a start and a length, not an end: 1 to 3 selects two characters from 1.
        if (index == 0) field()->setSelection(start, end - start);
    }
    // Where the character is drawn: the counts are short and never scroll
    // out of their field.
    QRect characterRect(int offset) const override {
        // The option is filled by hand with what the style needs to find the contents: with a
        // frame, its width insets them; without one, the inset is 0.
        QStyleOptionFrame option;
        option.initFrom(field());
        option.lineWidth = field()->hasFrame()
                               ? field()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field())
                               : 0;
        QRect contents = field()
                             ->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, field())
                             .marginsRemoved(field()->textMargins());
        contents.adjust(kTextIndent, 0, 0, 0);
        // Accessibility rectangles are in screen coordinates, so the box is moved there before the
        // character is measured in it.
        contents.moveTopLeft(field()->mapToGlobal(contents.topLeft()));
        return characterInBox(shown(), offset, contents, QFontMetrics(field()->font()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // Visiting the end first and then the start brings both into view where they fit, and
        // leaves the cursor at the start.
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }
    // The text has no attributes, so one run without any holds all of it.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        // The offset asked for doesn't matter: for "127" the run is 0 to 3 at each.
        return {};
    }

    // This and the two edits below change a copy and set it whole, so the field's length limit
    // still applies, the cursor goes to the end and the undo history is cleared.
    void deleteText(int start, int end) override { field()->setText(shown().remove(start, end - start)); }
    void insertText(int offset, const QString& text) override {
        field()->setText(shown().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        // Replacing 0 to 2 of "127" with "5" gives "57" in one change, without an intermediate "7"
        // being signalled.
        field()->setText(shown().replace(start, end - start, text));
    }
};

}  // namespace

void readAsCountField(QLineEdit& field) { readThroughOwnInterface<CountFieldAccessible>(field); }
