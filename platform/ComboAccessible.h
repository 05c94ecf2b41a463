// What assistive technology learns of a combo box (TComboBox), through QAccessible: a combo box
// named by the label that stands for its choice, its value the item it shows, with the list of
// items as its child and the action that opens or closes that list. The label is the one label
// nearest above the box on its parent among those overlapping it horizontally; when two or
// more are equally near (a row of labels that each name one position of a jumper drawing) or
// there is none, the caption of the box's window names it instead. Qt's own combo box names
// itself by its value on Linux, so a screen reader would hear "Pull Up" for the question and
// the answer alike. Every TComboBox gets this interface: the first one made installs the
// factory that hands it out.
#pragma once

#include <QAccessibleWidget>

class QComboBox;
class TLabel;

class ComboAccessible : public QAccessibleWidget
{
public:
    explicit ComboAccessible(QComboBox *combo);

    // The label that names the box, as above; none when the caption names it.
    static TLabel *nameLabel(const QWidget *combo);

    // Name: an accessible name set on the box wins; else the label's one-line caption, else
    // the window's caption. Value: the shown item's text. Other texts as for any widget.
    QString text(QAccessible::Text t) const override;
    // One child: the list of items.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // Show-menu and press open the list, or close it when open.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;
    // Adds the naming label as its Label.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    QComboBox *combo() const;
};
