// Reads the text of a form description into its tree of blocks (the format is described in
// DescriptionReader.h). It knows the grammar only: which classes and properties exist, and
// whether a value fits its property, is the builder's business.
#pragma once

#include "DescriptionTree.h"

#include <QByteArray>

class DescriptionParser
{
public:
    // The tree of text. A fault in a word (a character that begins none, an unterminated string,
    // an unknown escape, a malformed number) throws DescriptionError before any tree exists; a
    // fault of the grammar ends the tree and is returned in its error (see DescriptionTree).
    static DescriptionTree parse(const QByteArray &text);
};
