#pragma once

#include <QCoreApplication>
#include <QStringList>

class QWidget;

namespace velmora {

class TPanel;

// The About page: the program's picture, its help text with the keys, the home page and mail
// links, and the credits.
class AboutPage {
    Q_DECLARE_TR_FUNCTIONS(velmora::AboutPage)

public:
    static QString makersNotice();
    static QStringList helpText();

    // The page's panel, which fills the page, and the two links the window answers.
    struct Parts {
        QWidget *filler;
        TPanel *homePageLink;
        TPanel *mailLink;
    };
    static Parts build(QWidget *page);
};

} // namespace velmora
