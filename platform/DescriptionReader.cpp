/*
 * Forwards loading, picture conversion and event registration to DescriptionParser and
 * DescriptionBuilder, and reads a property back under the name a description sets it by. Loading
 * parses the whole text into a tree first; the builder then makes the components under root from
 * that tree.
 */
#include "DescriptionReader.h"

#include "Component.h"
#include "Control.h"
#include "DescriptionBuilder.h"
#include "DescriptionParser.h"

#include <QMetaProperty>
#include <QWidget>

void DescriptionReader::load(TForm *root, const QByteArray &text, const FileSource &files)
{
    DescriptionBuilder::build(root, DescriptionParser::parse(text), files);
}

void DescriptionReader::setPictureConverter(PictureConverter converter)
{
    DescriptionBuilder::setPictureConverter(std::move(converter));
}

void DescriptionReader::registerEvent(QMetaType type, const EventBinding &binding)
{
    DescriptionBuilder::registerEvent(type, binding);
}

QVariant DescriptionReader::readProperty(const QObject *object, const QByteArray &name)
{
    // A property the class declares itself wins over the geometry and font names below, so a class
    // can give Left or Font.Name its own meaning.
    const QMetaObject *mo = object->metaObject();
    const int index = mo->indexOfProperty(name.constData());
    if (index >= 0)
        return mo->property(index).read(object);
    // The fallback names apply to widgets only; any other object lacking the property yields an
    // invalid QVariant.
    const auto *w = qobject_cast<const QWidget *>(object);
    if (!w)
        return QVariant();
    if (name == "Left") return Left(w);
    if (name == "Top") return Top(w);
    if (name == "Width") return Width(w);
    if (name == "Height") return Height(w);
    if (name == "Visible") return !w->isHidden();
    if (name == "Enabled") return w->isEnabled();
    if (name == "Tag") return Component::of(w) ? QVariant(Component::of(w)->tag()) : QVariant();
    // TabOrder and Font.Color are dynamic properties on the widget, invalid until something has
    // stored them under these names.
    if (name == "TabOrder") return w->property("_tabOrder");
    if (name == "Anchors") return QVariant::fromValue(Anchors(w));
    if (name == "Align") return QVariant::fromValue(Align(w));
    if (name == "Font.Name") return w->font().family();
    // The height is read back negated: an 11-pixel font gives -11.
    if (name == "Font.Height") return -w->font().pixelSize();
    if (name == "Font.Color") return w->property("_fontColor");
    if (name == "Hint") return w->toolTip();
    return QVariant();
}
