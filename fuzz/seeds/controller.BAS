'Start Pravix Section
tablestart=10
'Start Pravix Sector1
points = 11
n = 0
FOR i = 0 TO points - 1 STEP 1
 x = i / (points - 1)
 IF x < 0.5 AND NOT x = 0.25 THEN
  TABLE(tablestart + i,-x ^ 2 + SIN(PI * x) * 3 MOD 2)
 ELSE
  IF x >= 0.9 OR x <> x THEN TABLE(tablestart + i,1) ELSE TABLE(tablestart + i,x)
 ENDIF
 n = n + 1
NEXT i
tablestop = tablestart + points - 1
SPEED AXIS(0) = 100
CAM(tablestart,tablestop,1,50) AXIS(0)
MOVEPOLY(10,100,3,0,0,1) AXIS(0)
'Stop Pravix Sector1
'Stop Pravix Section
