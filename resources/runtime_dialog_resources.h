/* The runtime-not-found dialog's control ids and fixed texts. Read by the resource compiler
   (resources/dialogs.rc) as well as by C++, so it holds nothing but macros. UTF-8. */
#ifndef ZEMRA_RESOURCES_RUNTIME_DIALOG_RESOURCES_H
#define ZEMRA_RESOURCES_RUNTIME_DIALOG_RESOURCES_H

#define ZEMRA_IDD_RUNTIME_DIALOG 201
#define ZEMRA_IDC_RUNTIME_FOLDER 201
#define ZEMRA_IDC_BROWSE 202
#define ZEMRA_IDC_MESSAGE 203
#define ZEMRA_IDC_ERROR_ICON 204
#define ZEMRA_IDC_DOWNLOAD_LINK 205
#define ZEMRA_IDC_BROWSE_HINT 206

#define ZEMRA_RUNTIME_DIALOG_CAPTION "JRE nicht gefunden"
/* Label and target of the link at once: the download page of a free OpenJDK build. Short
   enough for the link's place in the dialog. */
#define ZEMRA_RUNTIME_DOWNLOAD_PAGE "https://adoptium.net"
#define ZEMRA_RUNTIME_BROWSE_HINT \
  "Wenn Sie ein JRE installiert haben, können Sie unten danach suchen:"
#define ZEMRA_RUNTIME_FOLDER_LABEL "JRE Pfad:"

#endif
