// Seed inputs of fuzz_chat_markup: the program's own chat lines and the
// markup's corners.
#include <fstream>
#include <string>

// Writes each markup string unchanged to its own numbered file, seed0 upward, in the folder given
// as the first argument. The folder must already exist, since a stream that fails to open is not
// reported.
int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    const std::string seeds[] = {
        " <z=pic><c=255> 名字<>不叫\r\n",
        " <c=16711680><size=14>===本局结束===\r\n",
        "<s=180,c=255,e=b>#r红#12##<url_text=http://a.example/,这里,pic>",
        "<url=http://b.example/>a<url_btn=cmd,btn,20,20><m=pic><z=pic,0,30,30>",
        "<face=黑体;size=20>字<color=00FF00>绿<notify>",
        "a<b<c=255>c<url_load=x,http://c.example/,TRUE,extra>",
        "\xB0",
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        // Binary mode keeps the \r\n endings and the lone 0xB0 byte exactly as written on every
        // platform.
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary)
            << seed;
    }
    return 0;
}
