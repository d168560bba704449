#pragma once

class QWidget;

namespace numerel {

class Prompts;

// At a program's start: for each copy of old content that an interrupted
// save of this program kept (see core/kept_copy.h), asks whether to put it
// back into its file, and if not, whether to delete it; a copy is deleted
// only when the user says so.
void offerKeptCopies(Prompts& prompts, QWidget* parent);

}  // namespace numerel
