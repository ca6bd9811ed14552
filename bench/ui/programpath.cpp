// The window program's file in this build, kept out of every other benchmark object (declared in
// bench_startup.cpp).

namespace qrvn::ui::bench {

const char* programFile();

const char* programFile()
{
    return QRVN_PROGRAM_FILE;
}

}  // namespace qrvn::ui::bench
