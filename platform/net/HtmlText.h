#pragma once
#include <QString>

namespace Net {

// The text of an HTML page for the plain part of a message, in one pass over the page (a report
// of thousands of rows goes to each recipient, so no document is built): tags, comments, the head,
// scripts and styles dropped; a line for each paragraph, heading, list item, table row and <br>,
// a blank line around paragraphs, headings and tables; the cells of a row separated by a tab;
// runs of white space folded to one space as a browser shows them (kept inside <pre>); the
// common named entities and numeric character references decoded, an unknown one left as it
// stands.
QString htmlText(const QString &html);

} // namespace Net
