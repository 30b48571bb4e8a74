/*
 * Gives the tree root the program's name as its caption.
 */
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"

#include "Zel/Core/ZelProgram.h"

QString TZelTreeRecordRoot::GetCaptionName() const { return GetProgramName(); }
