// speed_label: the name of a sweep point's folder: the speed as the shortest text that reads back.
#include "study/study.hpp"

namespace zelbaros::study {

std::string speed_label(double OBR) { return number_text(OBR); }

}  // namespace zelbaros::study
