#pragma once

#include <QCoreApplication>
#include <QStringList>

class QLabel;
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

    // The page's panel, which fills the page, the two links the window answers and the place of
    // the picture.
    struct Parts {
        QWidget *filler;
        TPanel *homePageLink;
        TPanel *mailLink;
        QLabel *picture;
    };
    // The page without its picture, which is read when the page is first shown.
    static Parts build(QWidget *page);
    // Puts the picture in its place, unless it is there.
    static void showPicture(QLabel *picture);
};

} // namespace velmora
