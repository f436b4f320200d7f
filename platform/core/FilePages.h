#pragma once
// Giving back the memory of a file mapping's pages already read.
#include <QByteArrayView>

/** Hands the whole memory pages inside Bytes, which must lie in a mapping of a file, back to
    the system (Linux; elsewhere nothing); reading them again fetches them from the file. The
    pages at either end that Bytes only partly covers stay. A form file read through a mapping
    thus holds no more of itself than the part being read. */
void ReleaseFilePages(QByteArrayView Bytes);
