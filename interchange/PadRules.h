#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// PAD's own rule for each element we write: a regular expression and the rule in words. A value
// that breaks its rule is what a download site's PAD check rejects.
namespace velmora::PadRules {

struct Rule {
    QString path;  // below the root
    QString words; // "Alphanumeric with punctuations (allowed: ._-) 1-15 characters"
    QRegularExpression expression;
};

// The rule of the element at path (below the root), or null when PAD gives it none.
const Rule *ruleFor(const QString &path);
bool keeps(const Rule &rule, const QString &value);
// Whether the rule refuses an empty text: the element must be in every file.
bool required(const Rule &rule);

// The values a rule that picks from a list allows, in the rule's order; empty for any other rule.
QStringList allowedValues(const Rule &rule);
// Whether the rule allows several values of its list, separated by ",".
bool allowsSeveral(const Rule &rule);
// The values of the list nearest to a value that is not in it, nearest first, at most count:
// the same value in another case, then those starting with it, holding it, and the rest by how
// many characters differ.
QStringList nearestValues(const QStringList &allowed, const QString &value, int count = 3);

// The lengths a text rule allows (in characters, or digits for a number); both -1 for a rule
// that is not about a text's length (addresses, dates, lists, ...).
struct Length {
    int least = -1;
    int most = -1;
};
Length lengthOf(const Rule &rule);

} // namespace velmora::PadRules
