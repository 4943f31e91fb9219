#pragma once

// A form whose PAD file keeps every rule of PAD 4.0: each element that must be in every file has
// a line (the elements no line feeds on lines of page "Another" named after them), and the
// Platforms and Install Support lines hold what their dialogs write.

#include "model/Facts.h"

#include <QList>
#include <QPair>
#include <QString>

namespace velmora::testing {

inline Facts passingPadForm() {
    Facts facts = Facts::defaults();
    const QList<QPair<int, QString>> lines = {
        {1, QStringLiteral("Quill Works")},
        {3, QStringLiteral("12 Harbour Road")},
        {4, QStringLiteral("Suite 4")},
        {5, QStringLiteral("PO1 2AB")},
        {6, QStringLiteral("Hampshire")},
        {7, QStringLiteral("United Kingdom")},
        {8, QStringLiteral("+44 20 7946 0000")},
        {9, QStringLiteral("+44 20 7946 0001")},
        {10, QStringLiteral("info@quill.example.org")},
        {11, QStringLiteral("https://quill.example.org")},
        {13, QStringLiteral("Ada")},
        {14, QStringLiteral("Quill")},
        {22, QStringLiteral("ada@quill.example.org")},
        {25, QStringLiteral("Quill Notes")},
        {26, QStringLiteral("2.4.1")},
        {27, QStringLiteral("Windows 98;Linux;")}, // the Platforms dialog's text
        {28, QStringLiteral("31.47 MB")},
        {29, QStringLiteral("4 GB RAM")},
        {30, QStringLiteral("Shareware")},
        {31, QStringLiteral("19.95")},
        {32, QStringLiteral("30 Days")},
        {33, QStringLiteral("Install")}, // the Install Support dialog's text
        {34, QStringLiteral("help@quill.example.org")},
        {35, QStringLiteral("2023-09-05")},
        {37, QStringLiteral("https://quill.example.org/notes.exe")},
        {38, QStringLiteral("https://mirror.example.net/notes.exe")},
        {44, QStringLiteral("https://quill.example.org/icon.png")},
        {45, QStringLiteral("https://quill.example.org/shot.png")},
        {46, QStringLiteral("https://quill.example.org/notes")},
        {49, QStringLiteral("Business::Office Suites & Tools")},
        {50, QStringLiteral("Business")},
        {51, QStringLiteral("Notes that fold and unfold")},
        {52, QStringLiteral("Notes that fold and unfold.\r\n\r\nWith search.")},
        {53, QStringLiteral("notes,outliner")},
    };
    for (const auto &[key, text] : lines)
        facts.setText(key, text);
    const QList<QPair<QString, QString>> named = {
        {QStringLiteral("City_Town"), QStringLiteral("Portsea")},
        {QStringLiteral("Program_Release_Status"), QStringLiteral("New Release")},
        {QStringLiteral("Languages"), QStringLiteral("English")},
        {QStringLiteral("PAD File"), QStringLiteral("https://quill.example.org/pad.xml")},
    };
    int key = FieldCatalogue::FirstEditableKey;
    for (const auto &[name, text] : named) {
        facts.setCategory(key, name);
        facts.setText(key++, text);
    }
    return facts;
}

} // namespace velmora::testing
