/*
 * Keeps a fixed table of text rules, one per element path, and answers questions about them:
 * whether a value fits, whether the element may be empty, which values or lengths it allows. The
 * table is plain literals. The first lookup turns it into a hash of compiled expressions that
 * stays unchanged afterwards, so callers get a pointer into it and pass the rule back to the other
 * functions. Those functions read their answers out of the rule itself, some from the expression's
 * source and some from its wording, so both texts in a table row act as data. The ranking of near
 * matches stands apart: it works on a list of strings and a typed value, and needs no rule.
 */
#include "interchange/PadRules.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace velmora::PadRules {

namespace {

// A table row made of literal pointers only, which is what lets the whole table be constexpr.
// Strings and expressions that need allocation are built later, in CompiledRules.
struct RuleText {
    const char *path;    // below the root
    const char *pattern; // PCRE; \Z is the end of the text
    // Parsed as well as shown: allowedValues() looks for "must be selected from list" and
    // lengthOf() reads forms such as "2-40 characters". Rewording a row can therefore change what
    // those two return, even when the pattern stays the same.
    const char *words;
};

// The validation rules of PAD 4.0 for the elements Velmora reads and writes: path, expression
// and the rule in words.
constexpr std::array kRules =
    {
        RuleText{"MASTER_PAD_VERSION_INFO/MASTER_PAD_VERSION", R"rule(^\d.\d+\Z)rule",
                 R"rule(Decimal major and minor version numbers with separator (.))rule"},
        RuleText{"MASTER_PAD_VERSION_INFO/MASTER_PAD_EDITOR", R"rule(^[^<\x09]{0,100}\Z)rule",
                 R"rule(Text string 0-100 characters)rule"},
        RuleText{"MASTER_PAD_VERSION_INFO/MASTER_PAD_INFO", R"rule(^[^<\x09]{0,1000}\Z)rule",
                 R"rule(Text string 0-1000 characters)rule"},
        RuleText{"Company_Info/Company_Name", R"rule(^[^<\x09]{2,40}\Z)rule",
                 R"rule(Text string 2-40 characters)rule"},
        RuleText{"Company_Info/Address_1", R"rule(^[a-zA-Z0-9\xbc-\xff .\-,#\/\x27]{0,40}\Z)rule",
                 R"rule(Text string 0-40 characters)rule"},
        RuleText{"Company_Info/Address_2", R"rule(^[a-zA-Z\xbc-\xff0-9 .\-,#\/\x27]{0,40}\Z)rule",
                 R"rule(Text string 0-40 characters)rule"},
        RuleText{"Company_Info/City_Town", R"rule(^[a-zA-Z\xbc-\xff0-9 .\-,#\/\x27]{2,40}\Z)rule",
                 R"rule(Text string 2-40 characters)rule"},
        RuleText{"Company_Info/State_Province", R"rule(^[a-zA-Z\xbc-\xff0-9 .\-,\/]{0,30}\Z)rule",
                 R"rule(Text string 0-30 characters)rule"},
        RuleText{"Company_Info/Zip_Postal_Code", R"rule(^[^<\x09]{0,20}\Z)rule",
                 R"rule(Text string 0-20 characters)rule"},
        RuleText{"Company_Info/Country", R"rule(^[a-z A-Z\xbc-\xff\x27-]{2,40}\Z)rule",
                 R"rule(Text string 2-40 alphabetic)rule"},
        RuleText{"Company_Info/Company_WebSite_URL", R"rule(^(http|https):\/\/.{2,120}\Z)rule",
                 R"rule(URL http or https:// + 2-120 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Author_First_Name", R"rule(^[^<\x09]{2,30}\Z)rule",
                 R"rule(Text string 2-30 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Author_Last_Name", R"rule(^[^<\x09]{2,30}\Z)rule",
                 R"rule(Text string 2-30 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Author_Email",
                 R"rule(^.{2,30}\@.{2,63}\..{2,20}\Z)rule",
                 R"rule(Email address 2-30@2-63.2-20 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Contact_First_Name", R"rule(^[^<\x09]{2,30}\Z)rule",
                 R"rule(Text string 2-30 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Contact_Last_Name", R"rule(^[^<\x09]{2,30}\Z)rule",
                 R"rule(Text string 2-30 characters)rule"},
        RuleText{"Company_Info/Contact_Info/Contact_Email",
                 R"rule(^.{2,30}\@.{2,63}\..{2,20}\Z)rule",
                 R"rule(Email address 2-30@2-63.2-20 characters)rule"},
        RuleText{"Company_Info/Support_Info/Sales_Email", R"rule(^.{2,30}\@.{2,63}\..{2,20}\Z)rule",
                 R"rule(Email address 2-30@2-63.2-20 characters)rule"},
        RuleText{"Company_Info/Support_Info/Support_Email",
                 R"rule(^.{2,30}\@.{2,63}\..{2,20}\Z)rule",
                 R"rule(Email address 2-30@2-63.2-20 characters)rule"},
        RuleText{"Company_Info/Support_Info/General_Email",
                 R"rule(^.{2,30}\@.{2,63}\..{2,20}\Z)rule",
                 R"rule(Email address 2-30@2-63.2-20 characters)rule"},
        RuleText{"Company_Info/Support_Info/Sales_Phone",
                 R"rule(^\+{0,2}(([0-9#*()-\/_] *){7,40})?\Z)rule",
                 R"rule(Numeric with punctuations (allowed: #*()-/_) 7-40 characters)rule"},
        RuleText{"Company_Info/Support_Info/Support_Phone",
                 R"rule(^\+{0,2}(([0-9#*()-\/_] *){7,40})?\Z)rule",
                 R"rule(Numeric with punctuations (allowed: #*()-/_) 7-40 characters)rule"},
        RuleText{"Company_Info/Support_Info/General_Phone",
                 R"rule(^\+{0,2}(([0-9#*()-\/_] *){7,40})?\Z)rule",
                 R"rule(Numeric with punctuations (allowed: #*()-/_) 7-40 characters)rule"},
        RuleText{"Company_Info/Support_Info/Fax_Phone",
                 R"rule(^\+{0,2}(([0-9#*()-\/_] *){7,40})?\Z)rule",
                 R"rule(Numeric with punctuations (allowed: #*()-/_) 7-40 characters)rule"},
        RuleText{"Program_Info/Program_Name", R"rule(^[^<\x09]{1,40}\Z)rule",
                 R"rule(Text string 1-40 characters)rule"},
        RuleText{"Program_Info/Program_Version", R"rule(^[a-zA-Z0-9_.\-]{1,15}\Z)rule",
                 R"rule(Alphanumeric with punctuations (allowed: ._-) 1-15 characters)rule"},
        RuleText{"Program_Info/Program_Release_Month", R"rule(^(0[1-9]|1[0-2])\Z)rule",
                 R"rule(2 digits 01-12)rule"},
        RuleText{"Program_Info/Program_Release_Day", R"rule(^(0[1-9]|[12][0-9]|3[01])\Z)rule",
                 R"rule(2 digits 01-31)rule"},
        RuleText{"Program_Info/Program_Release_Year", R"rule(^(19|20|21)[0-9]{2}\Z)rule",
                 R"rule(4 digits 1900-2199)rule"},
        RuleText{"Program_Info/Program_Cost_Dollars", R"rule(^([0-9]+(\.[0-9]{2})?)?\Z)rule",
                 R"rule(Numeric with "." as decimal separator)rule"},
        RuleText{"Program_Info/Program_Type",
                 R"rule(^(Shareware|Freeware|Adware|Demo|Commercial|Data Only)\Z)rule",
                 R"rule(Program type identifier, must be selected from list)rule"},
        RuleText{"Program_Info/Program_Release_Status",
                 R"rule(^(Major Update|Minor Update|New Release|Beta|Alpha|Media Only)\Z)rule",
                 R"rule(Release status identifier, must be selected from list)rule"},
        RuleText{
            "Program_Info/Program_Install_Support",
            R"rule(^(Install and Uninstall|Install Only|No Install Support|Uninstall Only)\Z)rule",
            R"rule(Install support identifier, must be selected from list)rule"},
        RuleText{
            "Program_Info/Program_OS_Support",
            R"rule(^((Android|BlackBerry|Handheld\/Mobile Other|iPhone|iPad|iPod|iTouch|Java|Linux|Linux Console|Linux Gnome|Linux GPL|Linux Open Source|Mac OS X|Mac Other|MS-DOS|Netware|OpenVMS|Palm|Pocket PC|Symbian|Unix|Win2000|Win7 x32|Win7 x64|Win98|WinMobile|WinOther|WinServer|WinVista|WinVista x64|WinXP|Windows 8|Windows Phone 7|Windows Phone 8|Windows RT|Other|Not Applicable)[, ]*)+\Z)rule",
            R"rule(Operating system ids, must be selected from list)rule"},
        RuleText{
            "Program_Info/Program_Language",
            R"rule(^(Abkhazian|Afar|Afrikaans|Albanian|Amharic|Arabic|Armenian|Assamese|Aymara|Azerbaijani|Bashkir|Basque|Bengali|Bhutani|Bihari|Bislama|Breton|Bulgarian|Burmese|Byelorussian|Cambodian|Catalan|Chinese|ChineseSimplified|ChineseTraditional|Corsican|Croatian|Czech|Danish|Dutch|English|Esperanto|Estonian|Faeroese|Fiji|Finnish|French|Frisian|Gaelic|Galician|Georgian|German|Greek|Greenlandic|Guarani|Gujarati|Hausa|Hebrew|Hindi|Hungarian|Icelandic|Indonesian|Interlingua|Interlingue|Inupiak|Irish|Italian|Japanese|Javanese|Kannada|Kashmiri|Kazakh|Kinyarwanda|Kirghiz|Kirundi|Korean|Kurdish|Laothian|Latin|Latvian|Lingala|Lithuanian|Macedonian|Malagasy|Malay|Malayalam|Maltese|Maori|Marathi|Moldavian|Mongolian|Nauru|Nepali|Norwegian|Occitan|Oriya|Oromo|Other|Pashto|Persian|Polish|Portuguese|Punjabi|Quechua|Rhaeto-Romance|Romanian|Russian|Samoan|Sangro|Sanskrit|Serbian|Serbo-Croatian|Sesotho|Setswana|Shona|Sindhi|Singhalese|Siswati|Slovak|Slovenian|Somali|Spanish|Sudanese|Swahili|Swedish|Tagalog|Tajik|Tamil|Tatar|Telugu|Thai|Tibetan|Tigrinya|Tonga|Tsonga|Turkish|Turkmen|Twi|Ukrainian|Urdu|Uzbek|Vietnamese|Volapuk|Welsh|Wolof|Xhosa|Yiddish|Yoruba|Zulu|,)+\Z)rule",
            R"rule(Language identifiers, must be selected from list)rule"},
        RuleText{"Program_Info/File_Info/File_Size_Bytes", R"rule(^[0-9]{3,16}\Z)rule",
                 R"rule(Numerical 3-16 digits)rule"},
        RuleText{"Program_Info/File_Info/File_Size_K", R"rule(^[0-9.]{1,12}\Z)rule",
                 R"rule(Numerical 1-12 digits)rule"},
        RuleText{"Program_Info/File_Info/File_Size_MB", R"rule(^[0-9.]{1,8}\Z)rule",
                 R"rule(Numerical 1-8 digits)rule"},
        RuleText{"Program_Info/Expire_Info/Has_Expire_Info", R"rule(^[YyNn]\Z)rule",
                 R"rule(Y, y, N, or n)rule"},
        RuleText{"Program_Info/Expire_Info/Expire_Count", R"rule(^[0-9]{0,15}\Z)rule",
                 R"rule(Numerical 0-15 digits)rule"},
        RuleText{"Program_Info/Expire_Info/Expire_Based_On",
                 R"rule(^(Days|Uses|Either\/Or)?\Z)rule",
                 R"rule(Expiration type identifier, must be selected from list)rule"},
        RuleText{"Program_Info/Program_Change_Info", R"rule(^[^<\x09]{0,300}\Z)rule",
                 R"rule(Text string 0-300 characters)rule"},
        RuleText{
            "Program_Info/Program_Category_Class",
            R"rule(^(Audio & Multimedia::Audio Encoders\/Decoders|Audio & Multimedia::Audio File Players|Audio & Multimedia::Audio File Recorders|Audio & Multimedia::CD Burners|Audio & Multimedia::CD Players|Audio & Multimedia::Multimedia Creation Tools|Audio & Multimedia::Music Composers|Audio & Multimedia::Other|Audio & Multimedia::Presentation Tools|Audio & Multimedia::Rippers & Converters|Audio & Multimedia::Speech|Audio & Multimedia::Video Tools|Business::Accounting & Finance|Business::Calculators & Converters|Business::Databases & Tools|Business::Helpdesk & Remote PC|Business::Inventory & Barcoding|Business::Investment Tools|Business::Math & Scientific Tools|Business::Office Suites & Tools|Business::Other|Business::PIMS & Calendars|Business::Project Management|Business::Vertical Market Apps|Communications::Chat & Instant Messaging|Communications::Dial Up & Connection Tools|Communications::E-Mail Clients|Communications::E-Mail List Management|Communications::Fax Tools|Communications::Newsgroup Clients|Communications::Other Comms Tools|Communications::Other E-Mail Tools|Communications::Pager Tools|Communications::Telephony|Communications::Web\/Video Cams|Desktop::Clocks & Alarms|Desktop::Cursors & Fonts|Desktop::Icons|Desktop::Other|Desktop::Screen Savers: Art|Desktop::Screen Savers: Cartoons|Desktop::Screen Savers: Nature|Desktop::Screen Savers: Other|Desktop::Screen Savers: People|Desktop::Screen Savers: Science|Desktop::Screen Savers: Seasonal|Desktop::Screen Savers: Vehicles|Desktop::Themes & Wallpaper|Development::Active X|Development::Basic, VB, VB DotNet|Development::C \/ C\+\+ \/ C\#|Development::Compilers & Interpreters|Development::Components & Libraries|Development::Debugging|Development::Delphi|Development::Help Tools|Development::Install & Setup|Development::Management & Distribution|Development::Other|Development::Source Editors|Education::Computer|Education::Dictionaries|Education::Geography|Education::Kids|Education::Languages|Education::Mathematics|Education::Other|Education::Reference Tools|Education::Science|Education::Teaching & Training Tools|Games & Entertainment::Action|Games & Entertainment::Adventure & Roleplay|Games & Entertainment::Arcade|Games & Entertainment::Board|Games & Entertainment::Card|Games & Entertainment::Casino & Gambling|Games & Entertainment::Kids|Games & Entertainment::Online Gaming|Games & Entertainment::Other|Games & Entertainment::Puzzle & Word Games|Games & Entertainment::Simulation|Games & Entertainment::Sports|Games & Entertainment::Strategy & War Games|Games & Entertainment::Tools & Editors|Graphic Apps::Animation Tools|Graphic Apps::CAD|Graphic Apps::Converters & Optimizers|Graphic Apps::Editors|Graphic Apps::Font Tools|Graphic Apps::Gallery & Cataloging Tools|Graphic Apps::Icon Tools|Graphic Apps::Other|Graphic Apps::Screen Capture|Graphic Apps::Viewers|Home & Hobby::Astrology\/Biorhythms\/Mystic|Home & Hobby::Astronomy|Home & Hobby::Cataloging|Home & Hobby::Food & Drink|Home & Hobby::Genealogy|Home & Hobby::Health & Nutrition|Home & Hobby::Other|Home & Hobby::Personal Finance|Home & Hobby::Personal Interest|Home & Hobby::Recreation|Home & Hobby::Religion|Network & Internet::Ad Blockers|Network & Internet::Browser Tools|Network & Internet::Browsers|Network & Internet::Download Managers|Network & Internet::File Sharing\/Peer to Peer|Network & Internet::FTP Clients|Network & Internet::Network Monitoring|Network & Internet::Other|Network & Internet::Remote Computing|Network & Internet::Search\/Lookup Tools|Network & Internet::Terminal & Telnet Clients|Network & Internet::Timers & Time Synch|Network & Internet::Trace & Ping Tools|Security & Privacy::Access Control|Security & Privacy::Anti-Spam & Anti-Spy Tools|Security & Privacy::Anti-Virus Tools|Security & Privacy::Covert Surveillance|Security & Privacy::Encryption Tools|Security & Privacy::Other|Security & Privacy::Password Managers|Servers::Firewall & Proxy Servers|Servers::FTP Servers|Servers::Mail Servers|Servers::News Servers|Servers::Other Server Applications|Servers::Telnet Servers|Servers::Web Servers|System Utilities::Automation Tools|System Utilities::Backup & Restore|System Utilities::Benchmarking|System Utilities::Clipboard Tools|System Utilities::File & Disk Management|System Utilities::File Compression|System Utilities::Launchers & Task Managers|System Utilities::Other|System Utilities::Printer|System Utilities::Registry Tools|System Utilities::Shell Tools|System Utilities::System Maintenance|System Utilities::Text\/Document Editors|Web Development::ASP & PHP|Web Development::E-Commerce|Web Development::Flash Tools|Web Development::HTML Tools|Web Development::Java & JavaScript|Web Development::Log Analysers|Web Development::Other|Web Development::Site Administration|Web Development::Wizards & Components|Web Development::XML\/CSS Tools)\Z)rule",
            R"rule(Category class identifier, must be selected from list)rule"},
        RuleText{
            "Program_Info/Program_Specific_Category",
            R"rule(^(Audio|Business|Development Tools|Education|Games|Graphics|Home\/Hobby|Internet|Miscellaneous|Screen Savers|Utilities)?\Z)rule",
            R"rule(Category identifier, must be selected from list)rule"},
        RuleText{"Program_Info/Program_System_Requirements", R"rule(^[^<\x09]{0,100}\Z)rule",
                 R"rule(Text string 0-100 characters)rule"},
        RuleText{"Program_Descriptions/English/Keywords", R"rule(^[^<\x09]{0,250}\Z)rule",
                 R"rule(Text string 0-250 characters)rule"},
        RuleText{"Program_Descriptions/English/Char_Desc_45",
                 R"rule(^[^<\x09\x0a\x0d]{0,45}\Z)rule",
                 R"rule(Single line (no breaks, no HTML) text string 0-45 characters)rule"},
        RuleText{"Program_Descriptions/English/Char_Desc_80",
                 R"rule(^[^<\x09\x0a\x0d]{0,80}\Z)rule",
                 R"rule(Single line (no breaks, no HTML) text string 0-80 characters)rule"},
        RuleText{"Program_Descriptions/English/Char_Desc_250",
                 R"rule(^[^<\x09\x0a\x0d]{0,250}\Z)rule",
                 R"rule(Single line (no breaks, no HTML) text string 0-250 characters)rule"},
        RuleText{"Program_Descriptions/English/Char_Desc_450",
                 R"rule(^[^<\x09\x0a\x0d]{0,450}\Z)rule",
                 R"rule(Single line (no breaks, no HTML) text string 0-450 characters)rule"},
        RuleText{"Program_Descriptions/English/Char_Desc_2000", R"rule(^[^<]{0,2000}\Z)rule",
                 R"rule(Multiple lines (no HTML) text string 0-2000 characters)rule"},
        RuleText{"Web_Info/Application_URLs/Application_Info_URL",
                 R"rule(^(http|https):\/\/.{2,120}\Z)rule",
                 R"rule(URL http or https:// + 2-120 characters)rule"},
        RuleText{"Web_Info/Application_URLs/Application_Order_URL",
                 R"rule(^((http|https):\/\/.{2,120})?\Z)rule",
                 R"rule(URL http or https:// + 2-120 characters (https:// ok too))rule"},
        RuleText{
            "Web_Info/Application_URLs/Application_Screenshot_URL",
            R"rule(^(http|https):\/\/.{2,120}\.(gif|jpg|png)\Z)rule",
            R"rule(URL http or https:// + 2-120 characters with extension gif, jpg, or png)rule"},
        RuleText{
            "Web_Info/Application_URLs/Application_Icon_URL",
            R"rule(^(http|https):\/\/.{2,120}\.(gif|jpg|png)\Z)rule",
            R"rule(URL http or https:// + 2-120 characters with extension gif, jpg, or png)rule"},
        RuleText{"Web_Info/Application_URLs/Application_XML_File_URL",
                 R"rule(^(http|https):\/\/.{2,120}\.(xml|cgi|php|asp)\Z)rule",
                 R"rule(URL http or https:// + 2-120 characters with extension xml, cgi, php or asp)rule"},
        RuleText{
            "Web_Info/Download_URLs/Primary_Download_URL",
            R"rule(^(http|https|ftp):\/\/.{2,120}\.(air|apk|app|bin|com|exe|dmg|hqx|gz|gzip|jar|msi|rar|sea|sh|sis|sit|sitx|tar|taz|tgx|tgz|uu|z|zip)\Z)rule",
            R"rule(URL ftp or http or https:// + 2-120 characters with extension air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip)rule"},
        RuleText{
            "Web_Info/Download_URLs/Secondary_Download_URL",
            R"rule(^((http|https|ftp):\/\/.{2,120}\.(air|apk|app|bin|com|exe|dmg|hqx|gz|gzip|jar|msi|rar|sea|sh|sis|sit|sitx|tar|taz|tgx|tgz|uu|z|zip))?\Z)rule",
            R"rule(URL ftp or http or https:// + 2-120 characters with extension air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip)rule"},
        RuleText{
            "Web_Info/Download_URLs/Additional_Download_URL_1",
            R"rule(^((http|https|ftp):\/\/.{2,120}\.(air|apk|app|bin|com|exe|dmg|hqx|gz|gzip|jar|msi|rar|sea|sh|sis|sit|sitx|tar|taz|tgx|tgz|uu|z|zip))?\Z)rule", R"rule(URL ftp or http or https:// + 2-120 characters with extension air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip)rule"},
        RuleText{
            "Web_Info/Download_URLs/Additional_Download_URL_2",
            R"rule(^((http|https|ftp):\/\/.{2,120}\.(air|apk|app|bin|com|exe|dmg|hqx|gz|gzip|jar|msi|rar|sea|sh|sis|sit|sitx|tar|taz|tgx|tgz|uu|z|zip))?\Z)rule",
            R"rule(URL ftp or http or https:// + 2-120 characters with extension air, apk, app, bin, com, exe, dmg, hqx, gz, gzip, jar, msi, rar, sea, sh, sis, sit, sitx, tar, taz, tgx, tgz, uu, z or zip)rule"},
};

// The table in its usable form, filled by the constructor and only read through a const reference
// after that. Pointers handed out by ruleFor() rely on this, since inserting into or removing from
// the hash later could move or destroy the rules they point to.
struct CompiledRules {
    QHash<QString, Rule> byPath;
    CompiledRules() {
        // Paths must be unique in the table, because insert() replaces an earlier entry with the
        // same key and the last row would win. The expressions are compiled without options, so
        // case matters ("freeware" does not fit Program_Type) and "." does not match a line feed.
        for (const RuleText &r : kRules)
            byPath.insert(QLatin1String(r.path),
                          Rule{QLatin1String(r.path), QString::fromUtf8(r.words),
                               QRegularExpression(QString::fromUtf8(r.pattern))});
    }
};

// Gives access to the single shared set of rules. Everything that needs a compiled rule by path
// goes through here.
const CompiledRules &compiled() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even when several threads arrive together. Later calls cost no compilation.
    static const CompiledRules rules;
    return rules;
}

} // namespace

// The path must match a table row exactly, including case and without the root element's name:
// "Company_Info/Company_Name" is found, "company_info/company_name" gives null. The caller does
// not own the result and must not delete it; it stays valid as long as the static rules live.
const Rule *ruleFor(const QString &path) {
    const auto &byPath = compiled().byPath;
    const auto found = byPath.constFind(path);
    // The address is that of the rule stored in the hash, not of a copy, so it outlives this call.
    return found == byPath.constEnd() ? nullptr : &*found;
}

// Tests a value exactly as given, without trimming or changing case first.
bool keeps(const Rule &rule, const QString &value) {
    // hasMatch() is satisfied by a match anywhere in the text, so the ^ and \Z written in each
    // pattern are what hold the rule to its limits. Without them the month rule would accept
    // "112", because it contains "11". A new row needs both anchors as well.
    return rule.expression.match(value).hasMatch();
}

// Derived by trying an empty text against the expression, so no separate flag has to be kept in
// step with the table. City_Town asks for {2,40} and is required; Address_1 allows {0,40} and is
// not. A group closed by ")?", as in Expire_Based_On, also makes the element optional.
bool required(const Rule &rule) {
    return !keeps(rule, QString());
}

// Reads the choices out of the expression's source text, so the list used for checking and the
// list offered to a user cannot drift apart. It is a small scanner for the pattern shapes used in
// the table, not a general parser of regular expressions, and it runs again on every call.
QStringList allowedValues(const Rule &rule) {
    // The wording decides, because other rules have groups too: without this test the rule for
    // Company_WebSite_URL would return "http" and "https" as if they were choices.
    if (!rule.words.contains(QLatin1String("must be selected from list")))
        return {};
    // The list is the rule's innermost group: "^(A|B)\Z", "^((A|B)[, ]*)+\Z", "^(A|B|,)+\Z".
    const QString pattern = rule.expression.pattern();
    // Position of the bracket that opens the list; -1 means none has been found yet.
    qsizetype open = -1;
    // Stops one short of the end because the body looks at the character after the current one.
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        // A backslash and the character after it belong together. Skipping both keeps an escaped
        // bracket from being taken for the start of a group.
        if (pattern.at(i) == u'\\') {
            ++i;
            continue;
        }
        // A bracket directly followed by another is only an outer wrapper. In
        // "^((Android|BlackBerry" the one at index 1 is passed over and the one at index 2 is
        // taken; in "^(Shareware|Freeware" index 1 is taken at once.
        if (pattern.at(i) == u'(' && pattern.at(i + 1) != u'(') {
            open = i;
            break;
        }
    }
    // A rule worded as a list but written without a group gives the same empty result as a rule
    // that has no list.
    if (open < 0)
        return {};
    QStringList values;
    QString value;
    // Collects characters into one value until a bar or the closing bracket ends it.
    for (qsizetype i = open + 1; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Drops the backslash and keeps the character it protects, so "Either\/Or" becomes
        // "Either/Or" and "C \/ C\+\+ \/ C\#" becomes "C / C++ / C#". This suits escapes that
        // stand for the character itself; a class such as \d would come out as the letter d.
        if (c == u'\\' && i + 1 < pattern.size()) {
            value += pattern.at(++i);
        } else if (c == u'|' || c == u')') {
            // In Program_Language the comma is one of the alternatives ("Zulu|,)+") because it
            // separates languages, so it is not a value. Only an alternative that is nothing but a
            // comma is dropped: "Development::Basic, VB, VB DotNet" keeps its commas.
            if (!value.isEmpty() && value != QLatin1String(","))
                values << value;
            value.clear();
            // The first unescaped closing bracket ends the list. What follows it, such as "[,
            // ]*)+\Z" in the rule for Program_OS_Support, is repetition and anchoring. The value
            // before the bracket has already been stored above.
            if (c == u')')
                break;
        } else {
            value += c;
        }
    }
    return values;
}

// True for Program_OS_Support and Program_Language, whose list group is repeated by a final "+".
// Program_Type ends in ")\Z" and Expire_Based_On in ")?\Z", so they take one value at most. The
// separators differ: the systems rule accepts commas and spaces ("Win98, WinXP"), while the
// language rule accepts a comma without a space ("English,German").
bool allowsSeveral(const Rule &rule) {
    // The list test comes first so that a repeated group in a rule of another kind would not count
    // as a choice of several values.
    return !allowedValues(rule).isEmpty() &&
           rule.expression.pattern().endsWith(QLatin1String(")+\\Z"));
}

namespace {

// How many characters to insert, remove or change to turn one text into the other.
int editDistance(const QString &a, const QString &b) {
    // One row of the usual edit distance table is enough. After round i, row[j] is the cost of
    // turning the first i characters of a into the first j characters of b. The extra cell stands
    // for the empty start of b.
    QList<int> row(b.size() + 1);
    // Before any character of a is used, reaching the first j characters of b takes j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value for column j - 1, which the row itself is about to
        // lose. It has to be saved before row[0] is overwritten.
        int diagonal = row[0];
        // Turning i characters into nothing takes i removals.
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Still the previous round's value for this column, read before the next statement
            // replaces it.
            const int above = row[j];
            // The cheapest of three steps: remove a character of a, insert one of b, or go on from
            // the diagonal, which is free when the two characters are equal and costs 1 when they
            // differ. For "ab" and "b" the row goes from 0,1 to 1,1 to 2,1, so the distance is 1.
            row[j] = std::min({above + 1, row[j - 1] + 1,
                               diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            // The old value of this column is the diagonal neighbour of the next one.
            diagonal = above;
        }
    }
    // The last cell covers both whole texts. If one of them is empty, this is the length of the
    // other.
    return row[b.size()];
}

} // namespace

// Ranks every allowed value by how it relates to the typed text, then by edit distance, then by
// its place in the list. With the operating system list, "win7" gives "Win7 x32" and "Win7 x64",
// which start with it, and then "Win98", which is two changes away.
QStringList nearestValues(const QStringList &allowed, const QString &value, int count) {
    // Surrounding blanks and case are left out of the comparison, so they neither change the
    // ranking nor add to the distance.
    const QString typed = value.trimmed().toLower();
    struct Ranked {
        // How the value relates to the typed text, from 0 for equal to 4 for no containment either
        // way; lower is nearer.
        int kind;
        int distance;
        // Index into allowed, kept so that the result can return the original spelling instead of
        // the lower-case copy.
        qsizetype order;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < allowed.size(); ++i) {
        const QString candidate = allowed.at(i).toLower();
        // The first test that holds decides, so the order runs from strongest to weakest. The
        // checks for empty text matter because any string starts with and contains the empty one.
        // Without them an empty input would put every value in kind 1; with them, non-empty values
        // fall to kind 4 and the shortest come first. Kind 3 covers extra typing: "English (US)"
        // contains "English".
        const int kind = candidate == typed                                  ? 0
                         : !typed.isEmpty() && candidate.startsWith(typed)   ? 1
                         : !typed.isEmpty() && candidate.contains(typed)     ? 2
                         : !candidate.isEmpty() && typed.contains(candidate) ? 3
                                                                             : 4;
        ranked.append({kind, editDistance(typed, candidate), i});
    }
    // The sort must be stable: entries were added in list order, and values equal in kind and
    // distance keep that order, so the result is predictable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        // Kind outweighs distance, so a long value that starts with the typed text comes before a
        // short one that merely has a similar spelling.
        return a.kind != b.kind ? a.kind < b.kind : a.distance < b.distance;
    });
    QStringList nearest;
    // Both bounds are needed: a list shorter than count is returned whole, and a count of zero or
    // less gives an empty result.
    for (qsizetype i = 0; i < ranked.size() && i < count; ++i)
        nearest << allowed.at(ranked.at(i).order);
    return nearest;
}

// Takes the limits from the rule's wording, not from its expression. "Alphanumeric with
// punctuations (allowed: ._-) 1-15 characters" gives 1 and 15. The lower limit does not tell
// whether an empty text is accepted: Sales_Phone gives 7 and 40 but may be empty, which is a
// question for required().
Length lengthOf(const Rule &rule) {
    // "Text string 2-40 characters", "Numerical 3-16 digits", "Text string 2-40 alphabetic";
    // addresses and URLs count parts of the text, not the whole.
    static const QRegularExpression words(
        QStringLiteral("^(?!Email|URL)\\D*(\\d+)-(\\d+) (characters|digits|alphabetic)$"));
    const QRegularExpressionMatch m = words.match(rule.words);
    // The empty braces produce a Length with its default members, -1 and -1.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace velmora::PadRules
