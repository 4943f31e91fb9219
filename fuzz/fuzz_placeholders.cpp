// Feeds any text to the placeholder expander, over line texts cut from the same input so that
// lines name each other (and themselves). Whatever the input, the expander ends, keeps its
// length limit, gives a text without "{{" back as it is, and reports each problem once with its
// placeholder as it stands in the text.

#include "model/Placeholders.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first piece is the text to make; the rest are the texts of lines 1, 2, 3 ...
    const QStringList pieces = input.split(QLatin1Char('\n'));
    const QString text = pieces.value(0);
    const auto lineText = [&pieces](int key) { return pieces.value(key); };

    Placeholders::Expander expander(lineText);
    QList<Placeholders::Problem> problems;
    const QString made = expander.expand(text, &problems);
    if (!Placeholders::mayHold(text) && (made != text || !problems.isEmpty()))
        std::abort();
    if (made.size() > std::max(text.size(), Placeholders::MaxLength))
        std::abort();
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const Placeholders::Problem &problem = problems.at(i);
        if (!problem.placeholder.startsWith(QLatin1String("{{")) ||
            !problem.placeholder.endsWith(QLatin1String("}}")) || problem.message().isEmpty())
            std::abort();
        if (problems.indexOf(problem) != i)
            std::abort();
    }
    for (int key = 1; key <= FieldCatalogue::LineCount && key < pieces.size(); ++key) {
        QList<Placeholders::Problem> lineProblems;
        if (expander.expandLine(key, &lineProblems).size() >
            std::max(pieces.at(key).size(), Placeholders::MaxLength))
            std::abort();
    }
    return 0;
}
