#pragma once
// The end of one conversion. When it has not failed so far, the converted
// text goes under the program's name and the original under the backup
// name; when it has (the work file could not be opened, written, flushed or
// closed, the program file could not be read for another reason than its
// end, the memory ran out), the incomplete work file is deleted while it is
// still the one this conversion made. Either way the outcome tells what
// failed first and where the texts are now.
//
// The program file and the work file are each checked to be the file that
// was opened before the first rename and after the commit; the folder of
// both is the one opened with the program file, whatever became of the
// typed directory meanwhile.

#include "run/conversion_files.h"
#include "run/conversion_outcome.h"
#include "run/trapping_file_system.h"

namespace korvat {

// Called once both files are read and written no more. The work file is
// closed after it; the program file and its folder go with the conversion.
conversion_outcome commit_conversion(trapping_file_system& files, conversion& done);

}  // namespace korvat
