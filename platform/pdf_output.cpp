#include "platform/pdf_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/text_encoding.h"

namespace numerel {

PdfOutput::PdfOutput(const QString& target) : target_(target) {
    std::string temp = pathToBytes(target) + ".numerel-print-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why_ = shownText(std::strerror(errno));
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    temporary_ = shownText(temp);
}

PdfOutput::~PdfOutput() {
    if (!temporary_.isEmpty()) ::unlink(pathToBytes(temporary_).c_str());
}

bool PdfOutput::commit(bool printed) {
    if (temporary_.isEmpty()) return false;
    const std::string temp = pathToBytes(temporary_);
    struct stat st {};
    if (!printed || ::stat(temp.c_str(), &st) != 0) {
        why_ = QStringLiteral("the printing failed");
        return false;
    }
    if (st.st_size == 0) return false;  // nothing was printed (no page): nothing to put there
    if (::rename(temp.c_str(), pathToBytes(target_).c_str()) != 0) {
        why_ = shownText(std::strerror(errno));
        return false;
    }
    temporary_.clear();
    return true;
}

}  // namespace numerel
