// Signal dispositions every host process sets before it opens a database.
#pragma once

namespace shell {

// Past the file-size limit (RLIMIT_FSIZE) the kernel sends SIGXFSZ, whose
// default action ends the process in the middle of a write. Ignored, the write
// fails with EFBIG instead: SQLite answers that statement with an error, rolls
// it back and the database and the host carry on.
void ignore_file_size_signal();

}  // namespace shell
