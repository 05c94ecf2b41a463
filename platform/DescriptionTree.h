// The tree of a form description as the parser reads it and the builder makes it: blocks of
// objects with their property assignments and child blocks, in the order of the text, each with
// the line it stands on for the error messages.
#pragma once

#include "DescriptionError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One value of a property assignment.
struct DescriptionValue {
    enum Kind { String, Integer, Bool, Ident, Set, List, Picture } kind = String;
    QString text;            // string, identifier, picture class
    qint64 number = 0;       // integer; 1 or 0 for true or false
    QStringList items;       // set members or list strings
    QString file;            // picture file
    int line = 0;
};

struct DescriptionBlock;

// One line of a block: a property assignment (name and value) or a child block.
struct DescriptionEntry {
    QByteArray property;     // empty for a child block
    DescriptionValue value;
    std::shared_ptr<DescriptionBlock> child; // a child block, else null
};

// "object <name> <class>" with its entries, up to its "end".
struct DescriptionBlock {
    QString name;
    QString className;
    int line = 0;       // of the keyword "object"
    int nameLine = 0;
    int classLine = 0;
    QList<DescriptionEntry> entries;
};

// What the parser read. A fault of the grammar ends the tree where it stands: the tree holds
// every block and entry before it (an entry whose line ends badly included), and error holds the
// fault, so that whoever makes the tree meets the faults in the order of the text.
struct DescriptionTree {
    std::optional<DescriptionBlock> root; // empty when the text holds no block
    std::optional<DescriptionError> error;
};
