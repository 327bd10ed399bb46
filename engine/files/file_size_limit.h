#pragma once

namespace globetile {

// Has a write that would take a file past the limit on file size (ulimit -f)
// fail with EFBIG, which the conversion reports for its file ("File too
// large"), where the system would otherwise end the process at once
// (SIGXFSZ) and leave its temporary files behind. For the whole process:
// each program calls it as it starts.
void FailWritesPastTheFileSizeLimit();

}  // namespace globetile
