// The build's default folder of the stock rules files, kept out of every other benchmark object
// (declared in benchdata.h).

namespace qrvn::core::bench {

const char* stockFolderDefault();

const char* stockFolderDefault()
{
    return QRVN_STOCK_RULES_DEFAULT;
}

}  // namespace qrvn::core::bench
