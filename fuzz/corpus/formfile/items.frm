a, b ,"c"
a,,
,a"ab"cd
"abc
"x""y",""
""
