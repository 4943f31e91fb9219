/*
 * Gives each command dialog its default: a function that builds the dialog on the stack, hands it
 * the request, runs it with exec() and returns what was confirmed. The functions capture nothing
 * and keep no state between calls, so whatever should be remembered has to come in with the next
 * request.
 */
#include "dialogs/WindowServices.h"

#include "dialogs/LayoutSampleDialog.h"
#include "dialogs/SiteSettingsDialog.h"
#include "dialogs/SitesDialog.h"

namespace velmora {

// Each member can be replaced on its own after construction, and the others keep showing their
// real dialogs.
CommandDialogs::CommandDialogs()
    : chooseSites([](const Sites &remembered, const Services &services,
                     QWidget *parent) -> std::optional<Sites> {
          SitesDialog dialog(services, parent);
          dialog.setSites(remembered);
          // Escape and the window's close button end in Rejected just as Cancel does, so they too
          // give an empty optional and not an empty Sites.
          if (dialog.exec() != QDialog::Accepted)
              return std::nullopt;
          // Read while the dialog still exists; it is destroyed as the function returns, and only
          // the returned value outlives it.
          return dialog.sites();
      }),
      askRelease([](const NewReleaseRequest &request, const Services &services,
                    QWidget *parent) -> std::optional<NewRelease> {
          NewReleaseDialog dialog(services, parent);
          dialog.setRequest(request);
          if (dialog.exec() != QDialog::Accepted)
              return std::nullopt;
          return dialog.release();
      }),
      editSiteSettings(
          [](const SiteSettingsRequest &request, QWidget *parent) -> std::optional<SiteSettings> {
              SiteSettingsDialog dialog(parent);
              dialog.setRequest(request);
              if (dialog.exec() != QDialog::Accepted)
                  return std::nullopt;
              return dialog.settings();
          }),
      layoutFromSample([](const QString &folder, const QStringList &shapes,
                          const Services &services,
                          QWidget *parent) -> std::optional<NewLayoutChoice> {
          LayoutSampleDialog dialog(services, parent);
          dialog.setFolder(folder);
          dialog.setShapes(shapes);
          if (dialog.exec() != QDialog::Accepted)
              return std::nullopt;
          return dialog.choice();
      }),
      wrapRows([](const WrapRowsRequest &request, QWidget *parent) -> std::optional<WrapRows> {
          WrapRowsDialog dialog(parent);
          dialog.setRequest(request);
          if (dialog.exec() != QDialog::Accepted)
              return std::nullopt;
          return dialog.wrapRows();
      }) {}

} // namespace velmora
