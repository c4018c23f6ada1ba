' One machine cycle in degrees of the master: rise 100 mm over 120 degrees, dwell
' 60, return over 120, dwell 60. The units line tells the axes and figures.
'Start Pravix Section
tablestart=1000
'->Units=°;360;mm;60;cyclic
'Start Pravix Sector1
'->ProfileClass=SinCurve
'->OutputType=Points
'->TableLength=121
'->MoveDistance=100
'->MoveType=None
' set the variables
points = 121
' store the table points
TABLE(tablestart,0,0.0004,0.003,0.0103,0.0243,0.0474,0.0818,0.1297,0.1933)
TABLE(tablestart + 9,0.2745,0.3756,0.4985,0.6451,0.8174,1.0171,1.246,1.5058)
TABLE(tablestart + 17,1.798,2.1241,2.4855,2.8834,3.3192,3.7938,4.3083,4.8635)
TABLE(tablestart + 25,5.4601,6.099,6.7805,7.505,8.273,9.0845,9.9397,10.8384)
TABLE(tablestart + 33,11.7805,12.7656,13.7935,14.8635,15.9749,17.1271)
TABLE(tablestart + 39,18.3192,19.5501,20.8188,22.1241,23.4647,24.8391,26.246)
TABLE(tablestart + 46,27.6838,29.1507,30.6451,32.1651,33.7089,35.2745)
TABLE(tablestart + 52,36.8599,38.4631,40.0818,41.7141,43.3576,45.0103)
TABLE(tablestart + 58,46.6697,48.3337,50,51.6663,53.3303,54.9897,56.6424)
TABLE(tablestart + 65,58.2859,59.9182,61.5369,63.1401,64.7255,66.2911)
TABLE(tablestart + 71,67.8349,69.3549,70.8493,72.3162,73.754,75.1609,76.5353)
TABLE(tablestart + 78,77.8759,79.1812,80.4499,81.6808,82.8729,84.0251)
TABLE(tablestart + 84,85.1365,86.2065,87.2344,88.2195,89.1616,90.0603)
TABLE(tablestart + 90,90.9155,91.727,92.495,93.2195,93.901,94.5399,95.1365)
TABLE(tablestart + 97,95.6917,96.2062,96.6808,97.1166,97.5145,97.8759,98.202)
TABLE(tablestart + 104,98.4942,98.754,98.9829,99.1826,99.3549,99.5015)
TABLE(tablestart + 110,99.6244,99.7255,99.8067,99.8703,99.9182,99.9526)
TABLE(tablestart + 116,99.9757,99.9897,99.997,99.9996,100)

'Stop Pravix Sector1
tablestart=tablestart+120
'Start Pravix Sector2
'->ProfileClass=PiecewiseCurve
'->OutputType=Points
'->Segment=0;0;0;;L
'->Segment=1;60;0;;
'->TableLength=61
'->LeadInSpeedSet=1
'-->LeadInSpeed=0
'->LeadInAccelSet=1
'-->LeadInAccel=0
'->LeadOutSpeedSet=1
'-->LeadOutSpeed=0
'->LeadOutAccelSet=1
'-->LeadOutAccel=0
'->MoveType=None
' set the variables
points = 61
' store the table points
TABLE(tablestart,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100)
TABLE(tablestart + 15,100,100,100,100,100,100,100,100,100,100,100,100,100)
TABLE(tablestart + 28,100,100,100,100,100,100,100,100,100,100,100,100,100)
TABLE(tablestart + 41,100,100,100,100,100,100,100,100,100,100,100,100,100)
TABLE(tablestart + 54,100,100,100,100,100,100,100)

'Stop Pravix Sector2
tablestart=tablestart+60
'Start Pravix Sector3
'->ProfileClass=SinCurve
'->OutputType=Points
'->TableLength=121
'->MoveDistance=-100
'->MoveType=None
' set the variables
points = 121
' store the table points
TABLE(tablestart,100,99.9996,99.997,99.9897,99.9757,99.9526,99.9182,99.8703)
TABLE(tablestart + 8,99.8067,99.7255,99.6244,99.5015,99.3549,99.1826,98.9829)
TABLE(tablestart + 15,98.754,98.4942,98.202,97.8759,97.5145,97.1166,96.6808)
TABLE(tablestart + 22,96.2062,95.6917,95.1365,94.5399,93.901,93.2195,92.495)
TABLE(tablestart + 29,91.727,90.9155,90.0603,89.1616,88.2195,87.2344,86.2065)
TABLE(tablestart + 36,85.1365,84.0251,82.8729,81.6808,80.4499,79.1812)
TABLE(tablestart + 42,77.8759,76.5353,75.1609,73.754,72.3162,70.8493,69.3549)
TABLE(tablestart + 49,67.8349,66.2911,64.7255,63.1401,61.5369,59.9182)
TABLE(tablestart + 55,58.2859,56.6424,54.9897,53.3303,51.6663,50,48.3337)
TABLE(tablestart + 62,46.6697,45.0103,43.3576,41.7141,40.0818,38.4631)
TABLE(tablestart + 68,36.8599,35.2745,33.7089,32.1651,30.6451,29.1507)
TABLE(tablestart + 74,27.6838,26.246,24.8391,23.4647,22.1241,20.8188,19.5501)
TABLE(tablestart + 81,18.3192,17.1271,15.9749,14.8635,13.7935,12.7656)
TABLE(tablestart + 87,11.7805,10.8384,9.9397,9.0845,8.273,7.505,6.7805,6.099)
TABLE(tablestart + 95,5.4601,4.8635,4.3083,3.7938,3.3192,2.8834,2.4855)
TABLE(tablestart + 102,2.1241,1.798,1.5058,1.246,1.0171,0.8174,0.6451,0.4985)
TABLE(tablestart + 110,0.3756,0.2745,0.1933,0.1297,0.0818,0.0474,0.0243)
TABLE(tablestart + 117,0.0103,0.003,0.0004,0)

'Stop Pravix Sector3
tablestart=tablestart+120
'Start Pravix Sector4
'->ProfileClass=PiecewiseCurve
'->OutputType=Points
'->Segment=0;0;0;;L
'->Segment=1;60;0;;
'->TableLength=61
'->LeadInSpeedSet=1
'-->LeadInSpeed=0
'->LeadInAccelSet=1
'-->LeadInAccel=0
'->LeadOutSpeedSet=1
'-->LeadOutSpeed=0
'->LeadOutAccelSet=1
'-->LeadOutAccel=0
'->MoveType=None
' set the variables
points = 61
' store the table points
TABLE(tablestart,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)
TABLE(tablestart + 30,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)
TABLE(tablestart + 57,0,0,0,0)

'Stop Pravix Sector4
tablestart=tablestart+60
'Stop Pravix Section
