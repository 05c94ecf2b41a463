// Makes the components of a parsed form description: creates each block's component by class
// name, sets its properties in the order of the text while it is marked as loading, then
// resolves the references and binds the handlers once the whole tree exists (the rules are
// described in DescriptionReader.h).
#pragma once

#include "DescriptionTree.h"
#include "EventBinding.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

class TForm;

class DescriptionBuilder
{
public:
    // Returns the bytes of a file that a description names (a picture), or sets *ok false.
    using FileSource = std::function<QByteArray(const QString &name, bool *ok)>;
    // Turns a picture value into the property's value: stream is the picture stream (class
    // name length, class name, 32-bit little-endian count, data). Returns an invalid QVariant
    // and sets *error for a broken picture.
    using PictureConverter = std::function<QVariant(const QByteArray &stream, int metaTypeId, QString *error)>;

    // Makes tree on root, whose class must be the root block's. A tree that ends at a fault of
    // the grammar is made up to that fault, which is then thrown. Any fault throws
    // DescriptionError after freeing every component made so far.
    static void build(TForm *root, const DescriptionTree &tree, const FileSource &files);

    // Installs the converter for picture values; none at first, so a picture value is refused.
    static void setPictureConverter(PictureConverter converter);
    // Makes properties of type bindable to handlers of the form through binding; NotifyEvent
    // and the mouse and resize events (MouseEvents.h, ResizeEvents.h) are bindable from
    // the start.
    static void registerEvent(QMetaType type, const EventBinding &binding);
};
