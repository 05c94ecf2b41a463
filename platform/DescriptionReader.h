// Reads a form description: the tree of components of a form with their property values.
//
// The format, one component per block, properties in the order they are set:
//
//     # a comment runs to the end of the line
//     object MainForm TMainForm          <- name and class; the first block is the form itself
//       Caption "Setup"                  <- string; adjacent strings join: "Pull" "\r\n" "Dn"
//       Left 307                         <- integer (decimal, or 0x hexadecimal), may be negative
//       Color clWhite                    <- identifier: enumeration value, colour, reference
//       Menu MainMenu1                   <-   to a component (resolved after the whole tree),
//       OnCreate FormCreate              <-   or handler method of the form, by the property type
//       Anchors [akLeft, akTop]          <- set of flags
//       Items ["Pull Up", "Pull Down"]   <- list of strings (may span lines)
//       Picture picture TJPEGImage "board.jpg"   <- picture of a graphic class from a file
//       Font.Name "MS Sans Serif"        <- dotted names reach a control's font and geometry,
//       Constraints.MaxWidth 120         <-   and the number fields of a gadget property
//       object BoardImage1 TBoardImage   <- a child: a control on this one, or a menu item
//         ...
//       end
//     end
//
// Strings know the escapes \" \\ \n \r \t. Components are created by class name from the
// ComponentRegistry; every property is set through the meta-object (or, for Left, Top, Width,
// Height, Visible, Enabled, TabOrder, Tag, Anchors, Align and Font.*, through the control's
// geometry and font when the class declares no property of that name and does not withhold it
// with Q_CLASSINFO("Unpublished", "Anchors,...")) while the component is
// marked as loading. References and handlers are resolved once the whole tree exists; then
// every component's loaded() runs in the order of creation, the form's last (its OnCreate).
// A handler binds to a property of an event type registered with registerEvent (NotifyEvent,
// the mouse and resize events always are); a property of any other event type cannot be set.
//
// Any fault (syntax, unknown class, property, enumeration value or handler, wrong type,
// duplicate name, dangling reference, broken picture) throws DescriptionError naming the line
// and the component, after freeing every component made so far. Of several faults, one in a
// word (an unterminated string, a stray character) is reported first, else the first in the text.
#pragma once

#include "DescriptionBuilder.h"
#include "DescriptionError.h"
#include "EventBinding.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

class TForm;
class QObject;

class DescriptionReader
{
public:
    // Returns the bytes of a file that a description names (a picture), or sets *ok false.
    using FileSource = DescriptionBuilder::FileSource;
    // Turns a picture value into the property's value: stream is the picture stream (class
    // name length, class name, 32-bit little-endian count, data). Returns an invalid QVariant
    // and sets *error for a broken picture.
    using PictureConverter = DescriptionBuilder::PictureConverter;

    // Reads text into root, whose class must be the first block's class.
    static void load(TForm *root, const QByteArray &text, const FileSource &files);

    // Installs the converter for picture values; the picture classes do so.
    static void setPictureConverter(PictureConverter converter);

    // Lets a description bind properties of the event type Event, a std::function<R(QObject
    // *sender, ...)>, to handlers of the form (see EventBinding); signature is how a fitting
    // handler is written, for the error about one that does not fit. NotifyEvent and the mouse
    // and resize events (MouseEvents.h, ResizeEvents.h) are known from the start; the
    // components that publish other event types register them, before a description that sets
    // one is read. Until then such a property cannot be set.
    template<class Event>
    static void registerEvent(const QString &signature)
    {
        registerEvent(QMetaType::fromType<Event>(), EventBinding::of<Event>(signature));
    }
    static void registerEvent(QMetaType type, const EventBinding &binding);

    // Reads a property the way a description sets it (own properties, then geometry and font);
    // an invalid QVariant when there is none.
    static QVariant readProperty(const QObject *object, const QByteArray &name);
};
