#pragma once

namespace velmora {

// What the window knows of the form beside its texts, and what each thing that happens to the
// form changes of it:
// - modified: the boxes hold what the grid does not have yet, so the grid is brought up to date
//   before it is read (Modified);
// - unsaved: the form holds changes that no form file holds, so replacing it asks first;
// - hasWork: this run has work of its own; until then the autosave keeps the last run's work.
class FormStatus {
public:
    bool modified() const { return m_modified; }
    bool unsaved() const { return m_unsaved; }
    bool hasWork() const { return m_hasWork; }

    // The window has just been built: nothing is changed.
    void started() { *this = FormStatus(); }
    // Typed, pasted, composed, moved, imported, or a layout applied.
    void changed() { m_modified = m_unsaved = m_hasWork = true; }
    // A box was left with another text than it had on entry.
    void boxLeftChanged() { m_modified = true; }
    // New File or Open Last File: what the form now holds is no change of the author's.
    void replaced() {
        m_unsaved = false;
        m_hasWork = true;
    }
    // Open File: as replaced, and the boxes hold just what the grid holds.
    void opened() {
        replaced();
        m_modified = false;
    }
    // Save File: the grid and a form file hold what the boxes hold.
    void saved() { m_modified = m_unsaved = false; }
    // Export to TextFile: the grid holds what the boxes hold; the form is still unsaved.
    void exported() { m_modified = false; }

private:
    bool m_modified = false;
    bool m_unsaved = false;
    bool m_hasWork = false;
};

} // namespace velmora
