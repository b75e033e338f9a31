// Runs one fuzz target without a fuzzing engine, so every build and CI run exercises it.
//
//   <target> [N]           the target's seeds, then N (default 10000) mutated inputs
//   <target> FILE...       each file once as an input (to replay a saved crash)
//
// A target is one file defining the standard entry point LLVMFuzzerTestOneInput, so it links
// with a real fuzzing engine unchanged. It may also define FuzzSeeds (declared below) to hand
// this driver its starting corpus: an array of NUL-terminated inputs and its length. Mutants
// come from a fixed-seed generator, so a run is the same on every machine; when an input
// crashes the process, the driver saves it as "fuzz-crash-<index>" in the working folder.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: a target without seeds starts from the empty input.
extern "C" __attribute__((weak)) const char* const* FuzzSeeds(size_t* count);

namespace {

using Bytes = std::vector<uint8_t>;

// Small, fast and identical everywhere (the standard distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, bound); bound must be positive.
    size_t Below(size_t bound) { return static_cast<size_t>(Next() % bound); }

private:
    uint64_t state_;
};

// Bytes that tend to matter to text formats, inserted more often than chance would.
const char* const kTokens[] = {"{",
                               "}",
                               "[",
                               "]",
                               "\"",
                               ":",
                               ",",
                               "\\",
                               "\\u",
                               "\\ud800",
                               "0",
                               "-",
                               "1e999",
                               "-0.0",
                               "null",
                               "true",
                               "\xff",
                               "\xc0\x80",
                               "\xed\xa0\x80",
                               "\xf4\x90\x80\x80",
                               "\x00",
                               "2147483648"};

void Mutate(Bytes& input, const std::vector<Bytes>& corpus, Random& random) {
    switch (random.Below(7)) {
        case 0:  // Flip one bit.
            if (!input.empty())
                input[random.Below(input.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
            break;
        case 1:  // Replace one byte.
            if (!input.empty())
                input[random.Below(input.size())] = static_cast<uint8_t>(random.Next());
            break;
        case 2:  // Truncate.
            input.resize(random.Below(input.size() + 1));
            break;
        case 3: {  // Insert a few random bytes.
            size_t at = random.Below(input.size() + 1);
            size_t count = 1 + random.Below(4);
            for (size_t i = 0; i < count; ++i)
                input.insert(input.begin() + static_cast<ptrdiff_t>(at),
                             static_cast<uint8_t>(random.Next()));
            break;
        }
        case 4: {  // Insert a token.
            const char* token = kTokens[random.Below(std::size(kTokens))];
            size_t length = token[0] == '\0' ? 1 : std::strlen(token);
            size_t at = random.Below(input.size() + 1);
            input.insert(input.begin() + static_cast<ptrdiff_t>(at), token, token + length);
            break;
        }
        case 5: {  // Erase a range.
            if (input.empty())
                break;
            size_t from = random.Below(input.size());
            size_t to = from + 1 + random.Below(input.size() - from);
            input.erase(input.begin() + static_cast<ptrdiff_t>(from),
                        input.begin() + static_cast<ptrdiff_t>(to));
            break;
        }
        default: {  // Splice: keep a head of this input, append a tail of another.
            const Bytes& other = corpus[random.Below(corpus.size())];
            input.resize(random.Below(input.size() + 1));
            size_t from = random.Below(other.size() + 1);
            input.insert(input.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
            break;
        }
    }
}

// What the crash handler saves; set before each input runs.
const Bytes* currentInput = nullptr;
size_t currentIndex = 0;

void WriteFromHandler(int fd, const void* data, size_t size) {
    if (::write(fd, data, size) < 0) {
        // Nothing more can be done from inside a crash.
    }
}

void SaveCrashingInput(int signal) {
    if (currentInput) {
        // Only async-signal-safe calls here: the process is in an unknown state.
        char name[64] = "fuzz-crash-";
        char digits[24];
        int length = 0;
        size_t index = currentIndex;
        do {
            digits[length++] = static_cast<char>('0' + index % 10);
            index /= 10;
        } while (index != 0);
        size_t at = std::strlen(name);
        while (length > 0)
            name[at++] = digits[--length];
        name[at] = '\0';
        int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            WriteFromHandler(fd, currentInput->data(), currentInput->size());
            ::close(fd);
        }
        const char message[] = "fuzz driver: the input that crashed was saved as ";
        WriteFromHandler(2, message, sizeof message - 1);
        WriteFromHandler(2, name, at);
        WriteFromHandler(2, "\n", 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Saves crashing inputs on these signals, but leaves alone any handler already there: a
// sanitizer's own report matters more, and it ends in an abort that is caught here anyway.
void InstallCrashHandlers() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction handler {};
        handler.sa_handler = SaveCrashingInput;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

bool IsCount(const char* text) {
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

void Run(const Bytes& input, size_t index) {
    currentInput = &input;
    currentIndex = index;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    currentInput = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    InstallCrashHandlers();
    if (argc > 1 && !IsCount(argv[1])) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream file(argv[i], std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "fuzz driver: cannot read %s\n", argv[i]);
                return 2;
            }
            Bytes input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            Run(input, static_cast<size_t>(i - 1));
        }
        std::printf("fuzz driver: %d inputs replayed\n", argc - 1);
        return 0;
    }

    size_t runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    std::vector<Bytes> corpus;
    size_t seedCount = 0;
    const char* const* seeds = FuzzSeeds ? FuzzSeeds(&seedCount) : nullptr;
    for (size_t i = 0; i < seedCount; ++i)
        corpus.emplace_back(seeds[i], seeds[i] + std::strlen(seeds[i]));
    if (corpus.empty())
        corpus.emplace_back();

    size_t index = 0;
    for (const Bytes& seed : corpus)
        Run(seed, index++);

    Random random(0xF022B017u);
    Bytes input;
    for (size_t run = 0; run < runs; ++run) {
        // Usually start over from a seed; sometimes keep mutating the last mutant to reach
        // inputs further from the corpus.
        if (run == 0 || random.Below(4) != 0)
            input = corpus[random.Below(corpus.size())];
        size_t mutations = 1 + random.Below(4);
        for (size_t m = 0; m < mutations; ++m)
            Mutate(input, corpus, random);
        Run(input, index++);
    }
    std::printf("fuzz driver: %zu seeds and %zu mutated inputs ran\n", corpus.size(), runs);
    return 0;
}
