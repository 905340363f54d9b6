# Writes OUTPUT, a C++ source holding every LANG.txt of LIST_DIR as one text,
# so that the programs carry their stop-word lists and need no data path.
# Run as: cmake -DLIST_DIR=dir -DOUTPUT=file -P EmbedStopWords.cmake
file(GLOB lists "${LIST_DIR}/*.txt")
list(SORT lists)
set(entries "")
foreach(path IN LISTS lists)
    get_filename_component(language "${path}" NAME_WE)
    file(READ "${path}" words)
    string(FIND "${words}" ")stopwords\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${path} holds the raw string's end mark")
    endif()
    string(APPEND entries "    {\"${language}\", R\"stopwords(${words})stopwords\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by the build from data/stopwords/; edit those files instead.
#include \"core/words/stop_word_lists.h\"

namespace lexoscope {

namespace {

constexpr StopWordList kLists[] = {
${entries}};

}  // namespace

std::span<const StopWordList> BuiltInStopWordLists() { return kLists; }

}  // namespace lexoscope
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
