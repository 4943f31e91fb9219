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

} // namespace velmora::PadRules
