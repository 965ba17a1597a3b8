// Dam files as a spreadsheet under a Russian locale saves them (";" and decimal commas), and
// files that mix the two conventions, for every reader of dam files to be tried on.
#pragma once

#include <string>
#include <vector>

namespace semicolontest {

// A file of one dam. A readable one gives type 3, CrestWidth 5.5 and BodyK 12.25 (`problem`
// empty); an unreadable one is refused with `problem` in the message: the row's cell (`status`
// 0), or the whole file with tervin-calc's status 6 or 7.
struct DamText {
    const char *name;
    std::string text;
    const char *problem;
    int status;
};

inline const std::vector<DamText> &DamTexts() {
    static const std::vector<DamText> texts{
        {"semicolons, decimal commas", "type;CrestWidth;BodyK\n3;5,5;12,25\n", "", 0},
        {"semicolons, points", "type;CrestWidth;BodyK\n3;5.5;12.25\n", "", 0},
        {"mark, quotes, CRLF, blank lines, a type of 3,0",
         "\xEF\xBB\xBF\r\n\n\"type\";\"CrestWidth\";BodyK\r\n\"3,0\";\"5,5\";12,25\r\n", "", 0},
        {"commas, points", "type,CrestWidth,BodyK\n3,5.5,12.25\n", "", 0},
        {"both in a cell", "type;CrestWidth;BodyK\n3;5,500.0;12,25\n",
         "строка 2, столбец CrestWidth: «5,500.0» не является числом", 0},
        {"two commas", "type;CrestWidth;BodyK\n3;5,5,0;12,25\n",
         "строка 2, столбец CrestWidth: «5,5,0» не является числом", 0},
        {"quoted decimal comma between commas", "type,CrestWidth,BodyK\n3,\"5,5\",12.25\n",
         "строка 2, столбец CrestWidth: «5,5» не является числом", 0},
        {"decimal comma between commas", "type,CrestWidth,BodyK\n3,5,5,12.25\n", "строка 2: полей больше", 6},
        {"commas under a semicolon header", "type;CrestWidth;BodyK\n3,5.5,12.25\n",
         "строка 2: полей 1, а столбцов в заголовке 3", 6},
        {"both in the header", "type;CrestWidth,BodyK\n3;5,5\n", "строка 1: неизвестный столбец «CrestWidth,BodyK»", 7},
        {"a quoted comma before the first semicolon", "\"type,\";CrestWidth\n3;5,5\n",
         "строка 1: неизвестный столбец «type,»", 7},
    };
    return texts;
}

}  // namespace semicolontest
